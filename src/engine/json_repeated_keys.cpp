/*
 * Parses JSON with a callback that notices a key seen twice in the same object. Start events push
 * a frame and end events pop it, while the frames beneath the top remember the key or index that
 * leads to the innermost container, from which the pointer is built.
 */
#include "engine/json_repeated_keys.h"

#include <cstddef>
#include <set>
#include <string>

namespace engine {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

class RepeatedKeyFinder {
 public:
  explicit RepeatedKeyFinder(std::vector<Pointer>& found) : found_(&found) {}

  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        frames_.push_back({event == json::parse_event_t::array_start, {}, {}, 0});
        break;
      case json::parse_event_t::key: {
        Frame& top = frames_.back();
        top.key = parsed.get<std::string>();
        // The second b in {"a":[{"b":1,"b":2}]} is recorded as /a/0/b.
        if (!top.keys.insert(top.key).second) found_->push_back(PathToTop() / top.key);
        break;
      }
      case json::parse_event_t::value:
        ElementDone();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        // Runs after the pop, so the closed container counts as one element of the array around
        // it.
        ElementDone();
        break;
    }
    // True keeps the value, so the callback does not alter the parsed result.
    return true;
  }

 private:
  struct Frame {
    bool isArray;
    std::set<std::string> keys;
    std::string key;
    std::size_t index;
  };

  void ElementDone() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }

  // The pointer of the innermost open container.
  Pointer PathToTop() const {
    Pointer p;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      if (frames_[i].isArray) {
        p /= frames_[i].index;
      } else {
        p /= frames_[i].key;
      }
    }
    return p;
  }

  // A pointer, so copies of this callback still report into the caller's vector.
  std::vector<Pointer>* found_;
  std::vector<Frame> frames_;
};

}  // namespace

json ParseJsonReportingRepeatedKeys(std::string_view text, std::vector<Pointer>& repeated) {
  return json::parse(text.begin(), text.end(), RepeatedKeyFinder(repeated));
}

}  // namespace engine
