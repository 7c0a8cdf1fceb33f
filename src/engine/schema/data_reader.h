#pragma once
// The reading context of one data file. It collects every error instead of stopping at the first
// (an author fixes a file in one go), words them in its format's style, and keeps the ids the file
// defines and refers to, which are matched across all files once everything has been read.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/schema/data_error.h"
#include "engine/schema/report_style.h"

// An id used in one place that must be defined somewhere: a map id, a wagon level, ...
struct DataReference {
  std::string file;
  std::string path;
  std::string kind;
  std::string key;
};

class DataReader {
 public:
  // The style must outlive the reader (styles are function-local statics).
  explicit DataReader(std::string file, const ReportStyle& style = DataStyle())
      : file_(std::move(file)), style_(&style) {}

  const std::string& File() const { return file_; }
  const ReportStyle& Style() const { return *style_; }

  void Error(const std::string& path, std::string message);
  // A problem of the whole file, said without a place.
  void FileError(std::string message);
  // "expected <what>", and what was found where the style tells it.
  void Mismatch(const std::string& path, std::string_view expected, const nlohmann::json& value);
  // A required value that is absent.
  void Missing(const std::string& path, std::string_view expected);
  // Adds "; <note>" to the errors from index `from` on (why a rule matters, after what broke it).
  void Annotate(std::size_t from, std::string_view note);
  const std::vector<DataError>& Errors() const { return errors_; }
  std::size_t ErrorCount() const { return errors_.size(); }
  // The errors from index `from` on, each as one line of the style.
  std::vector<std::string> Lines(std::size_t from = 0) const;

  // The place of the document, and of a value below a place, in the style's paths.
  std::string Root() const { return style_->paths == PathStyle::Dotted ? "$" : ""; }
  std::string Child(const std::string& path, std::string_view name) const;
  std::string Child(const std::string& path, std::size_t index) const;

  void Declare(std::string_view kind, std::string key);
  void Refer(std::string_view kind, std::string key, const std::string& path);
  const std::map<std::string, std::set<std::string>, std::less<>>& Declared() const { return declared_; }
  const std::vector<DataReference>& References() const { return references_; }

  // Names that another library answers for while this file is read (the models a map may use).
  void SetCatalogue(std::string kind, std::function<bool(std::string_view)> contains);
  // Whether the catalogue of `kind` holds `key`; nothing when no such catalogue was given.
  std::optional<bool> InCatalogue(std::string_view kind, std::string_view key) const;

  // What a value is, for messages: "found -5", "found the text \"abc\"", "found a list".
  static std::string Found(const nlohmann::json& value);
  // JSON pointer of a child (names are escaped as RFC 6901 asks).
  static std::string ChildPath(const std::string& path, std::string_view name);
  static std::string ChildPath(const std::string& path, std::size_t index);
  // Compact number text: 5, 2.5, 0.0001.
  static std::string FormatNumber(double value);

 private:
  std::string file_;
  const ReportStyle* style_;
  std::vector<DataError> errors_;
  std::map<std::string, std::set<std::string>, std::less<>> declared_;
  std::vector<DataReference> references_;
  std::vector<std::pair<std::string, std::function<bool(std::string_view)>>> catalogues_;
};

// Parses a whole document. Malformed text is reported as the reader's style says; so is a field
// written twice in one object, which the parser would otherwise keep silently (the last one), when
// the style refuses repeated keys. Nothing when the text is not JSON.
std::optional<nlohmann::json> ParseDataDocument(const std::string& text, DataReader& reader);

// The whole text of a file; nothing when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// The *.json files of a folder, in name order; `error` tells when the folder cannot be listed.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder, std::error_code& error);
