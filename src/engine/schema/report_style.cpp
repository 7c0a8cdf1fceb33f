/*
 * Words the problems found while reading JSON in two styles, one for tuning data and one for asset
 * files. A ReportStyle is a bundle of strings and callbacks: unknownField turns a bad key into a
 * message, invalidJson reports through the reader it is given, and ReportLine joins a DataError's
 * file, place and message with the style's separators. DataStyle hands out one shared constant
 * object, while AssetStyle builds a new one for each call, which a caller can adjust.
 */
#include "engine/schema/report_style.h"

#include <algorithm>

#include "engine/schema/data_error.h"
#include "engine/schema/data_reader.h"

namespace {

// Single-character edits between two names (a typo is one or two).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Before round i, row[j] holds the edits between the first i - 1 characters of a and the first j
  // of b, so a single row does the work of a whole table.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old value must be saved before row[j] is overwritten, because the next column needs it
      // as its diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}


// Names the near miss when there is one (a typo), else the fields when they are few.
std::string DataUnknownField(const UnknownField& u) {
  std::string out = "expected a field of " + std::string(u.typeName);
  const std::string* closest = nullptr;
  // The strict comparison below makes 3 the first refused distance, and of two equally near fields
  // the earlier in schema order wins. Swapped letters cost two edits, so "levle" still finds
  // "level".
  std::size_t best = 3;  // at most two edits away
  for (const std::string& field : u.fields) {
    const std::size_t d = EditDistance(field, u.key);
    if (d < best) {
      best = d;
      closest = &field;
    }
  }
  if (closest == nullptr && u.fields.size() <= 12) out += " (" + JoinNames(u.fields) + ")";
  out += ", found the unknown field \"" + std::string(u.key) + "\"";
  if (closest != nullptr) out += " (did you mean " + *closest + "?)";
  return out;
}

void DataInvalidJson(DataReader& reader, const std::string& text, const nlohmann::json::exception& e) {
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
    // The parser's own text repeats the position; keep only its explanation after it.
    std::string detail = parse->what();
    if (auto column = detail.find("column "); column != std::string::npos) {
      if (auto colon = detail.find(": ", column); colon != std::string::npos) detail = detail.substr(colon + 2);
    }
    reader.Error("",
                 "expected valid JSON, found a syntax error at " + LineAndColumn(text, parse->byte) + ": " + detail);
    return;
  }
  // A number beyond what a double holds ("1e400") is refused by the parser without a position.
  reader.Error("", std::string("expected valid JSON, found ") + e.what());
}

}  // namespace

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

const ReportStyle& DataStyle() {
  static const ReportStyle style = [] {
    ReportStyle s;
    s.found = [](const nlohmann::json& v) { return DataReader::Found(v); };
    s.unknownField = DataUnknownField;
    s.repeatedKey = "expected each field once in an object, found it twice";
    s.invalidJson = DataInvalidJson;
    return s;
  }();
  return style;
}

ReportStyle AssetStyle() {
  ReportStyle s;
  // The found callback stays unset, so messages in this style end at the expectation.
  s.rootName = "(root)";
  s.afterFile = ": ";
  s.missingBefore = "missing (expected ";
  s.missingAfter = ")";
  s.unknownField = [](const UnknownField& u) {
    std::string out = "unknown key";
    if (!u.noun.empty()) out += " for a " + std::string(u.noun);
    return out + " (expected one of " + JoinNames(u.fields) + ")";
  };
  s.repeatedKey = "repeated key (each key may appear once)";
  s.repeatsOfBadText = false;
  s.invalidJson = [](DataReader& reader, const std::string&, const nlohmann::json::exception& e) {
    reader.FileError(std::string("invalid JSON: ") + e.what());
  };
  return s;
}

std::string ReportLine(const ReportStyle& style, const DataError& error) {
  if (error.aboutFile) return error.file + ": " + error.message;
  // An empty pointer path means the document itself and needs a visible name; dotted paths are
  // printed as they are.
  const bool root = error.path.empty() && style.paths == PathStyle::Pointer;
  return error.file + style.afterFile + (root ? style.rootName : error.path) + ": " + error.message;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : ", ") + names[i];
  return out;
}
