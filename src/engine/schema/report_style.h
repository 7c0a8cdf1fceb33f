#pragma once
// How one asset format words its problems. The schemas state what each value should be; the style
// frames it: how a place is written, what a missing or an unknown field says, whether a message
// also tells what was found, how a repeated key or malformed text is reported. A format keeps one
// style, so every reader of it speaks alike and its messages stay what its authors know.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class DataReader;
struct DataError;

// A place in a document: a JSON pointer ("/models/a/0") or a dotted path ("$.models.a[0]").
enum class PathStyle { Pointer, Dotted };

// What an unknown-field message may name.
struct UnknownField {
  std::string_view key;
  std::string_view typeName;               // the schema's type ("LevelData")
  std::string_view noun;                   // how the format calls the object ("vfx template"); may be empty
  const std::vector<std::string>& fields;  // the known fields, in schema order
};

struct ReportStyle {
  PathStyle paths = PathStyle::Pointer;
  std::string rootName = "/";   // the place of the document itself (pointer paths)
  std::string afterFile = " ";  // between the file and the place
  // What a value was, ending an expectation ("found -5"); none: messages stop at the expectation.
  std::function<std::string(const nlohmann::json&)> found;
  std::string missingBefore = "missing; expected ";  // around the expectation of an absent value
  std::string missingAfter;
  std::function<std::string(const UnknownField&)> unknownField;
  std::string repeatedKey;       // the message at a key written twice; empty: repeated keys pass
  bool repeatsOfBadText = true;  // report the repeated keys found before a syntax error too
  // Reports a text that is not JSON.
  std::function<void(DataReader&, const std::string& text, const nlohmann::json::exception&)> invalidJson;
};

// The tuning data's style: "data/x.json /levels/3/hp: expected ..., found -5".
const ReportStyle& DataStyle();

// The style most asset files share: "units/x.json: /templates/3/speed: missing (expected ...)",
// "(root)" for the document, "unknown key (expected one of a, b)", repeated keys refused, and
// malformed text said of the whole file ("invalid JSON: ...").
ReportStyle AssetStyle();

// The error as one line in this style: "<file><afterFile><place>: <message>".
std::string ReportLine(const ReportStyle& style, const DataError& error);

// "a, b, c".
std::string JoinNames(const std::vector<std::string>& names);

// The text in double quotes, as messages name a value they quote.
std::string Quoted(std::string_view text);

// "line L, column C" (from 1) of the byte a JSON parser stopped at.
std::string LineAndColumn(const std::string& text, std::size_t byte);
