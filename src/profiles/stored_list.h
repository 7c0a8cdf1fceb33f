#pragma once
// Stored lists of whole numbers read by position, for the profiles whose lists run in parallel
// (position k of every list of a group describes the same item): a bad piece must not shift the
// pieces after it onto the wrong item, and a list shorter than its group must not be read past
// its end.
//
// Promises:
// - Absent() for an absent key or the empty text: the profile's first-run rule applies.
// - At(k) is the piece at position k when it is a 32-bit whole number; nothing past the end or
//   for a piece that is not one. Each bad piece is logged at Read with the owner, the key, its
//   position and its text.
// - When a piece was bad, or the profile could not use a value it read (KeepAside), the stored
//   text is copied to "<key>.unreadable", once per read, so that the next save of the key cannot
//   erase what the player had.
// - An entry stored as another kind (a single whole number) reads as a list of that one number.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StoredIntList {
 public:
  static StoredIntList Read(std::string_view owner, std::string_view key);

  bool Absent() const { return pieces_.empty(); }
  std::size_t Size() const { return pieces_.size(); }
  std::optional<int> At(std::size_t position) const;
  const std::string& Key() const { return key_; }

  // Logs `why` as an error of the owner and this key and keeps the stored text aside.
  void KeepAside(std::string_view why);

 private:
  void CopyAside();

  std::string owner_;
  std::string key_;
  std::string text_;
  std::vector<std::optional<int>> pieces_;
  bool keptAside_ = false;
};

// Logs `why` as an error of `owner` and `key` and copies `storedText` to "<key>.unreadable".
void KeepStoredTextAside(std::string_view owner, std::string_view key, std::string_view storedText,
                         std::string_view why);
