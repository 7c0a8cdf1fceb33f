/*
 * Collects the problems and ids met while a JSON document is read, and words them through the
 * reader's style. Errors go into one list that only grows, so a caller can note ErrorCount and
 * later pass it to Lines or Annotate to reach just the newer ones. ParseDataDocument runs the
 * parser, with a callback that follows the nesting when the style refuses repeated fields. The
 * last two functions fetch file text and list folders.
 */
#include "engine/schema/data_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

void DataReader::Error(const std::string& path, std::string message) {
  errors_.push_back(DataError{file_, path, std::move(message)});
}

void DataReader::FileError(std::string message) { errors_.push_back(DataError{file_, {}, std::move(message), true}); }

void DataReader::Mismatch(const std::string& path, std::string_view expected, const nlohmann::json& value) {
  std::string message = "expected ";
  message += expected;
  // A style may leave found unset; the message then ends after what was expected.
  if (style_->found) message += ", " + style_->found(value);
  Error(path, std::move(message));
}

void DataReader::Missing(const std::string& path, std::string_view expected) {
  Error(path, style_->missingBefore + std::string(expected) + style_->missingAfter);
}

void DataReader::Annotate(std::size_t from, std::string_view note) {
  // Nothing changes when no error was added since from was noted.
  for (std::size_t i = from; i < errors_.size(); ++i) {
    errors_[i].message += "; ";
    errors_[i].message += note;
  }
}

std::vector<std::string> DataReader::Lines(std::size_t from) const {
  std::vector<std::string> out;
  for (std::size_t i = from; i < errors_.size(); ++i) out.push_back(ReportLine(*style_, errors_[i]));
  return out;
}

std::string DataReader::Child(const std::string& path, std::string_view name) const {
  // Dotted paths take the name as it is: "$.models" and "crate" give "$.models.crate". Pointer
  // paths escape it.
  if (style_->paths == PathStyle::Dotted) return path + "." + std::string(name);
  return ChildPath(path, name);
}

std::string DataReader::Child(const std::string& path, std::size_t index) const {
  if (style_->paths == PathStyle::Dotted) return path + "[" + std::to_string(index) + "]";
  return ChildPath(path, index);
}

void DataReader::Declare(std::string_view kind, std::string key) {
  // The lookup works on the view itself; a string is built only for a kind seen for the first
  // time.
  auto it = declared_.find(kind);
  if (it == declared_.end()) it = declared_.emplace(std::string(kind), std::set<std::string>{}).first;
  it->second.insert(std::move(key));
}

void DataReader::Refer(std::string_view kind, std::string key, const std::string& path) {
  references_.push_back(DataReference{file_, path, std::string(kind), std::move(key)});
}

void DataReader::SetCatalogue(std::string kind, std::function<bool(std::string_view)> contains) {
  catalogues_.emplace_back(std::move(kind), std::move(contains));
}

// An empty result means no catalogue of that kind, which differs from false, a catalogue without
// the key. If a kind was set twice, the first one answers.
std::optional<bool> DataReader::InCatalogue(std::string_view kind, std::string_view key) const {
  for (const auto& [name, contains] : catalogues_) {
    if (name == kind) return contains(key);
  }
  return std::nullopt;
}

std::string DataReader::FormatNumber(double value) {
  // Whole numbers print without a fraction or exponent: 5.0 gives "5", while 2.5 goes on to the
  // %.7g form. The finite and 1e15 checks also keep the cast within the range of long long.
  if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

std::string DataReader::Found(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "found null";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "found true" : "found false";
    case nlohmann::json::value_t::string:
      // dump() adds the quotes and escapes control characters, so the message stays on one line.
      return "found the text " + value.dump();
    case nlohmann::json::value_t::array:
      return "found a list";
    case nlohmann::json::value_t::object:
      return "found an object";
    default:
      return "found " + value.dump();
  }
}

std::string DataReader::ChildPath(const std::string& path, std::string_view name) {
  std::string out = path;
  out += '/';
  // One pass over the characters, so the '~' of an inserted "~1" is not escaped again: "a/b~c"
  // becomes "a~1b~0c".
  for (char c : name) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string DataReader::ChildPath(const std::string& path, std::size_t index) {
  return path + "/" + std::to_string(index);
}

namespace {

// Tracks where the parser is, so that a repeated field can be reported with its path.
class DuplicateFieldFinder {
 public:
  explicit DuplicateFieldFinder(const DataReader& reader) : reader_(reader) {}

  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // The path is worked out before the push, while the enclosing frame is still the last one.
        frames_.push_back(Frame{event == Event::array_start, NextChildPath(), {}, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Event::key: {
        if (frames_.empty()) break;
        Frame& frame = frames_.back();
        // Remembered because the value's start event comes later and carries no name;
        // NextChildPath reads it from here.
        frame.key = parsed.get<std::string>();
        // insert reports false for a name already in this object. Each object has its own set, so
        // the same name in two objects is no repeat.
        if (!frame.keys.insert(frame.key).second) repeated_.push_back(reader_.Child(frame.path, frame.key));
        break;
      }
      case Event::value:
        // Plain values have no start event, so they are counted here; nested lists and objects are
        // counted in NextChildPath. In [7, {}] the 7 moves index to 1, and the object gets place
        // 1.
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
        break;
    }
    // True tells the parser to keep the element; the finder only watches.
    return true;
  }

  const std::vector<std::string>& Repeated() const { return repeated_; }

 private:
  struct Frame {
    bool isArray;
    std::string path;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };

  std::string NextChildPath() {
    if (frames_.empty()) return reader_.Root();
    Frame& parent = frames_.back();
    if (parent.isArray) return reader_.Child(parent.path, parent.index++);
    return reader_.Child(parent.path, parent.key);
  }

  const DataReader& reader_;
  std::vector<Frame> frames_;
  std::vector<std::string> repeated_;  // in document order
};

}  // namespace

std::optional<nlohmann::json> ParseDataDocument(const std::string& text, DataReader& reader) {
  const ReportStyle& style = reader.Style();
  if (style.repeatedKey.empty()) {
    try {
      return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
      style.invalidJson(reader, text, e);
      return std::nullopt;
    }
  }
  DuplicateFieldFinder finder(reader);
  auto reportRepeats = [&] {
    for (const std::string& path : finder.Repeated()) reader.Error(path, style.repeatedKey);
  };
  try {
    nlohmann::json document =
        nlohmann::json::parse(text, std::ref(finder), /*allow_exceptions=*/true, /*ignore_comments=*/false);
    // Repeats do not stop the document from being returned; a caller learns of them from the
    // reader's errors.
    reportRepeats();
    return document;
  } catch (const nlohmann::json::exception& e) {
    // Covers repeats met before the parser gave up, and puts them ahead of the syntax error.
    if (style.repeatsOfBadText) reportRepeats();
    style.invalidJson(reader, text, e);
    return std::nullopt;
  }
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, without newline conversion.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  // An empty file gives an empty string, not an empty optional.
  return text.str();
}

std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder, std::error_code& error) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // The comparison is case-sensitive, so "A.JSON" is passed over.
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting makes the load order repeatable.
  std::sort(files.begin(), files.end());
  return files;
}
