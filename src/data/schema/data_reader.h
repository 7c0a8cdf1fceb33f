#pragma once
// The reading context of one data file. It collects every error instead of stopping at the first
// (an author fixes a file in one go), and the ids the file defines and refers to, which are matched
// across all files once everything has been read.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/schema/data_error.h"

// An id used in one place that must be defined somewhere: a map id, a wagon level, ...
struct DataReference {
  std::string file;
  std::string path;
  std::string kind;
  std::string key;
};

class DataReader {
 public:
  explicit DataReader(std::string file) : file_(std::move(file)) {}

  const std::string& File() const { return file_; }

  void Error(const std::string& path, std::string message);
  const std::vector<DataError>& Errors() const { return errors_; }
  std::size_t ErrorCount() const { return errors_.size(); }

  void Declare(std::string_view kind, std::string key);
  void Refer(std::string_view kind, std::string key, const std::string& path);
  const std::map<std::string, std::set<std::string>, std::less<>>& Declared() const { return declared_; }
  const std::vector<DataReference>& References() const { return references_; }

  // What a value is, for messages: "found -5", "found the text \"abc\"", "found a list".
  static std::string Found(const nlohmann::json& value);
  // JSON pointer of a child (names are escaped as RFC 6901 asks).
  static std::string ChildPath(const std::string& path, std::string_view name);
  static std::string ChildPath(const std::string& path, std::size_t index);
  // Compact number text: 5, 2.5, 0.0001.
  static std::string FormatNumber(double value);

 private:
  std::string file_;
  std::vector<DataError> errors_;
  std::map<std::string, std::set<std::string>, std::less<>> declared_;
  std::vector<DataReference> references_;
};

// Parses a whole document. Malformed text and a field written twice in one object are errors
// (the parser would otherwise keep the last one silently); nullopt when the text is not JSON.
std::optional<nlohmann::json> ParseDataDocument(const std::string& text, DataReader& reader);
