/*
 * Gathers what is learned while one data file is parsed and read: its errors, the ids it defines
 * and the ids it mentions, kept apart for later matching. ParseDataDocument feeds the parser's
 * events through a finder that reports repeated fields, and turns parser exceptions into errors at
 * the empty path. A repeated field adds an error but still yields a document, so success must be
 * judged by the error list as well as by the result.
 */
#include "data/schema/data_reader.h"

#include <cmath>
#include <cstdio>
#include <optional>

void DataReader::Error(const std::string& path, std::string message) {
  errors_.push_back(DataError{file_, path, std::move(message)});
}

// The set merges repeats, so declaring the same key twice leaves one entry and reports nothing.
void DataReader::Declare(std::string_view kind, std::string key) {
  auto it = declared_.find(kind);
  if (it == declared_.end()) it = declared_.emplace(std::string(kind), std::set<std::string>{}).first;
  it->second.insert(std::move(key));
}

void DataReader::Refer(std::string_view kind, std::string key, const std::string& path) {
  references_.push_back(DataReference{file_, path, std::string(kind), std::move(key)});
}

std::string DataReader::FormatNumber(double value) {
  // Below 1e15 the cast to long long cannot overflow, so 5.0 prints as 5; NaN and infinities go to
  // snprintf. Seven significant digits hide the widening of a float: 0.1f, held as 0.10000000149,
  // prints as 0.1.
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
      return "found the text " + value.dump();
    case nlohmann::json::value_t::array:
      return "found a list";
    case nlohmann::json::value_t::object:
      return "found an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "found " + value.dump();
    default:
      return "found " + value.dump();
  }
}

std::string DataReader::ChildPath(const std::string& path, std::string_view name) {
  std::string out = path;
  out += '/';
  // Escaping one character at a time keeps a fresh "~1" from being escaped again: the name "a/b~c"
  // adds "/a~1b~0c".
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
  explicit DuplicateFieldFinder(DataReader& reader) : reader_(reader) {}

  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // The path is taken from the parent frame before the new one goes on top of it.
        frames_.push_back(Frame{event == Event::array_start, NextChildPath(), {}, {}, 0});
        break;
      case Event::object_end:
      case Event::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Event::key: {
        if (frames_.empty()) break;
        Frame& frame = frames_.back();
        frame.key = parsed.get<std::string>();
        // A failed insert means this same object already had the name; a nested object has its own
        // frame and set.
        if (!frame.keys.insert(frame.key).second) {
          reader_.Error(DataReader::ChildPath(frame.path, frame.key),
                        "expected each field once in an object, found it twice");
        }
        break;
      }
      case Event::value:
        // Only plain values are counted here; for a nested list or object NextChildPath has
        // already advanced the index.
        if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
        break;
    }
    // Returning false would make the parser drop the value.
    return true;
  }

 private:
  struct Frame {
    bool isArray;
    std::string path;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };

  std::string NextChildPath() {
    if (frames_.empty()) return {};
    Frame& parent = frames_.back();
    if (parent.isArray) return DataReader::ChildPath(parent.path, parent.index++);
    return DataReader::ChildPath(parent.path, parent.key);
  }

  DataReader& reader_;
  std::vector<Frame> frames_;
};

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

}  // namespace

std::optional<nlohmann::json> ParseDataDocument(const std::string& text, DataReader& reader) {
  DuplicateFieldFinder finder(reader);
  try {
    return nlohmann::json::parse(text, std::ref(finder), /*allow_exceptions=*/true, /*ignore_comments=*/false);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser's own text repeats the position; keep only its explanation after it.
    std::string detail = e.what();
    if (auto column = detail.find("column "); column != std::string::npos) {
      if (auto colon = detail.find(": ", column); colon != std::string::npos) detail = detail.substr(colon + 2);
    }
    reader.Error("", "expected valid JSON, found a syntax error at " + LineAndColumn(text, e.byte) + ": " + detail);
    return std::nullopt;
  } catch (const nlohmann::json::exception& e) {
    // A number beyond what a double holds ("1e400") is refused by the parser without a position.
    reader.Error("", std::string("expected valid JSON, found ") + e.what());
    return std::nullopt;
  }
}
