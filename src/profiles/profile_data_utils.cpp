#include "profiles/profile_data_utils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Key building runs on the main thread only; the pool spares an allocation per key.
class BuilderPool {
 public:
  std::unique_ptr<std::string> Borrow() {
    if (free_.empty()) return std::make_unique<std::string>();
    auto sb = std::move(free_.back());
    free_.pop_back();
    return sb;
  }
  void Return(std::unique_ptr<std::string> sb) {
    sb->clear();
    free_.push_back(std::move(sb));
  }

 private:
  std::vector<std::unique_ptr<std::string>> free_;
};

BuilderPool& Pool() {
  static BuilderPool pool;
  return pool;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for ASCII and for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

void BuildKey(std::string& sb, std::string_view fieldName, std::string_view prefix, std::string_view suffix) {
  sb.append(prefix);
  for (std::size_t i = 0; i < fieldName.size();) {
    const char c = fieldName[i];
    if (c >= 'a' && c <= 'z') {
      sb.push_back(static_cast<char>(c - 'a' + 'A'));
      ++i;
      continue;
    }
    const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(c)), fieldName.size() - i);
    sb.push_back('_');
    sb.append(fieldName.substr(i, n));
    i += n;
  }
  sb.append(suffix);
}

}  // namespace

std::string ProfileDataUtils::GetPlayerPrefsKeyByFieldName(std::string_view fieldName, std::string_view optionalPrefix,
                                                           std::string_view optionalSuffix, std::string* sb) {
  std::unique_ptr<std::string> borrowed;
  if (!sb) {
    borrowed = Pool().Borrow();
    sb = borrowed.get();
  }
  // A lent buffer may still hold text from its owner's last use; it must not leak into the key.
  sb->clear();
  BuildKey(*sb, fieldName, optionalPrefix, optionalSuffix);
  std::string key = *sb;
  sb->clear();
  if (borrowed) Pool().Return(std::move(borrowed));
  return key;
}
