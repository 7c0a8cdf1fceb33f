/*
 * Exercises small helpers for strings, containers and vectors, each called as a static function on
 * plain values. The emphasis is on edge input: null pointers, empty containers, multi-byte white
 * space and malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/utils/collection_extensions.h"
#include "core/utils/string_extension.h"
#include "core/utils/vector_extensions.h"

using namespace Kestrel::Core::Runtime::Extensions;

TEST(StringExtension, IsNullOrWhitespace) {
  struct Case {
    const char* text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {nullptr, true},
      {"", true},
      {"   ", true},
      {" \t\r\n\v\f", true},
      {"\xC2\xA0", true},            // no-break space
      {"\xE3\x80\x80 \xE2\x80\x83", true},  // ideographic space, em space
      {" a ", false},
      {"\xE2\x80\x8B", false},       // zero-width space is not white space
      {"\xC2", false},               // truncated sequence
      {"\x80 ", false},              // stray continuation byte
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, so the message substitutes a word for it.
    EXPECT_EQ(StringExtension::IsNullOrWhitespace(c.text), c.expected) << (c.text ? c.text : "null");
  }
  EXPECT_TRUE(StringExtension::IsNullOrWhitespace(std::string(" \n")));
}

TEST(StringExtension, RemoveWhitespacesRemovesOnlySpaces) {
  EXPECT_EQ(StringExtension::RemoveWhitespaces(" a b  c "), "abc");
  // Tab and newline survive; only the plain space character is taken out.
  EXPECT_EQ(StringExtension::RemoveWhitespaces("a\tb\nc d"), "a\tb\ncd");
  EXPECT_EQ(StringExtension::RemoveWhitespaces(""), "");
}

TEST(StringExtension, IsNullOrEmpty) {
  // The cast gives the null a type, so that the C string overload is chosen.
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(""));
  EXPECT_TRUE(StringExtension::IsNullOrEmpty(std::string()));
  // A lone space counts as content here, whereas IsNullOrWhitespace treats it as blank.
  EXPECT_FALSE(StringExtension::IsNullOrEmpty(" "));
}

TEST(CollectionExtensions, IsNullOrEmptyAndAddOrUpdate) {
  const std::vector<int>* none = nullptr;
  const std::vector<int> empty;
  const std::vector<int> one{1};
  // The pointer overload accepts null and treats it like an empty list; the reference overload is
  // checked at the end of this group.
  EXPECT_TRUE(IListExtensions::IsNullOrEmpty(none));
  EXPECT_TRUE(IListExtensions::IsNullOrEmpty(&empty));
  EXPECT_FALSE(IListExtensions::IsNullOrEmpty(&one));
  EXPECT_FALSE(IListExtensions::IsNullOrEmpty(one));

  std::map<std::string, int> dict;
  EXPECT_TRUE(ArrayAndListExtensions::IsNullOrEmpty(dict));
  EXPECT_TRUE(ArrayAndListExtensions::IsNullOrEmpty(static_cast<const std::map<std::string, int>*>(nullptr)));
  DictionaryExtenstions::AddOrUpdate(dict, std::string("gold"), 5);
  // The key already exists, so 5 is replaced by 7. A plain insert would have kept the 5.
  DictionaryExtenstions::AddOrUpdate(dict, std::string("gold"), 7);
  DictionaryExtenstions::AddOrUpdate(dict, std::string("gems"), 1);
  EXPECT_EQ(dict, (std::map<std::string, int>{{"gems", 1}, {"gold", 7}}));
  EXPECT_FALSE(ArrayAndListExtensions::IsNullOrEmpty(&dict));

  std::unordered_map<int, int> counts;
  // The same operation through the other class name, on a hashed map.
  DictionaryExtensions::AddOrUpdate(counts, 3, 4);
  EXPECT_EQ(counts.at(3), 4);
}

TEST(VectorExtensions, SetYReplacesOnlyY) {
  const glm::vec3 v{1.f, 2.f, 3.f};
  EXPECT_EQ(VectorExtensions::SetY(v, -5.f), glm::vec3(1.f, -5.f, 3.f));
  // The result is a new vector; the source keeps its y of 2.
  EXPECT_EQ(v, glm::vec3(1.f, 2.f, 3.f));
}
