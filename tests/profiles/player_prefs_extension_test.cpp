/*
 * Checks how lists, flags, big integers and moments are stored as single preference entries and
 * read back. Writers turn a value into text or a number under a key; readers answer a missing
 * entry with a default or nothing. Text that cannot be parsed is logged, and the integer list and
 * currency readers also copy it to the key with .unreadable added, so a later save does not
 * destroy it. Many tests check the raw entry through Store() too, because a writer and a reader
 * that are wrong in the same way would still agree.
 */
#include "profiles/player_prefs_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "prefs_fixture.h"

namespace {

using engine::BigInteger;
using PlayerPrefsExtensionTest = PrefsFixture;
using Ints = std::vector<std::int32_t>;

// Both ends of the 32-bit range are included, and the integer reader and the generic one must
// agree on valid text.
TEST_F(PlayerPrefsExtensionTest, IntListIsWrittenCommaJoinedAndReadBack) {
  const struct {
    Ints list;
    const char* text;
  } cases[] = {
      {{3, 3, 5}, "3,3,5"},
      {{7}, "7"},
      {{-1, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
       "-1,0,2147483647,-2147483648"},
  };
  for (const auto& c : cases) {
    PlayerPrefsExtension::SetListInt("list", c.list);
    EXPECT_EQ(Store().GetString("list"), c.text);
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("list"), c.list) << c.text;
    EXPECT_EQ(PlayerPrefsExtension::GetList<std::int32_t>("list"), c.list) << c.text;
  }
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlayerPrefsExtensionTest, EmptyOrMissingListIsTheEmptyTextAndReadsAsNothing) {
  PlayerPrefsExtension::SetListInt("a", Ints{});
  PlayerPrefsExtension::SetListInt("b", std::optional<Ints>());
  PlayerPrefsExtension::SetList("c", std::vector<std::string>{});
  for (const char* key : {"a", "b", "c"}) {
    EXPECT_TRUE(Store().HasKey(key)) << key;
    EXPECT_EQ(Store().GetString(key, "absent"), "") << key;
  }
  // An empty list cannot be told from a missing one when read: both come back as nullopt.
  EXPECT_EQ(PlayerPrefsExtension::GetListInt("a"), std::nullopt);
  EXPECT_EQ(PlayerPrefsExtension::GetList<std::int32_t>("b"), std::nullopt);
  EXPECT_EQ(PlayerPrefsExtension::GetList<std::string>("c"), std::nullopt);
  EXPECT_EQ(PlayerPrefsExtension::GetListInt("never written"), std::nullopt);

  // A present list written through the optional overload.
  PlayerPrefsExtension::SetListInt("d", std::optional<Ints>(Ints{4, 5}));
  EXPECT_EQ(Store().GetString("d"), "4,5");
}

// The long list is written first, so anything left over from it would show in the shorter texts
// that follow.
TEST_F(PlayerPrefsExtensionTest, SharedBuilderStartsEmptyForEveryWrite) {
  PlayerPrefsExtension::SetListInt("long", Ints{100, 200, 300});
  PlayerPrefsExtension::SetListInt("short", Ints{7});
  PlayerPrefsExtension::SetList("texts", std::vector<std::string>{"x"});
  PlayerPrefsExtension::SetListInt("none", Ints{});
  EXPECT_EQ(Store().GetString("long"), "100,200,300");
  EXPECT_EQ(Store().GetString("short"), "7");
  EXPECT_EQ(Store().GetString("texts"), "x");
  EXPECT_EQ(Store().GetString("none"), "");
}

TEST_F(PlayerPrefsExtensionTest, GetListIntSkipsPiecesThatAreNotIntegers) {
  // 2147483648 and -2147483649 lie one past each end of the 32-bit range, so they count as bad
  // pieces. Spaces and tabs around a number and a single sign are accepted; a space after the sign
  // is not.
  const struct {
    const char* text;
    Ints list;
    std::vector<std::string> badPieces;
  } cases[] = {
      {"1,,3", {1, 3}, {""}},
      {" 4 ,+5,\t-6", {4, 5, -6}, {}},
      {"1,x,2147483648,-2147483649,3", {1, 3}, {"x", "2147483648", "-2147483649"}},
      {"1,", {1}, {""}},
      {"1.5,0x10,+-2,- 3,9", {9}, {"1.5", "0x10", "+-2", "- 3"}},
      {",", {}, {"", ""}},
  };
  for (const auto& c : cases) {
    // The log and the kept copy outlive a row, so both are cleared, or a row without bad pieces
    // would see the previous row's leftovers.
    Log().ClearRecords();
    Store().DeleteKey("list.unreadable");
    Store().SetString("list", c.text);
    // The result is an optional compared with a plain list, so it must hold one: "," gives an
    // empty list, not nullopt.
    EXPECT_EQ(PlayerPrefsExtension::GetListInt("list"), c.list) << c.text;
    std::vector<std::string> expected, logged;
    for (const auto& piece : c.badPieces) expected.push_back("GetListInt error : parse to int failed : " + piece);
    // One more error follows those for the pieces. For "," that makes three: two with nothing
    // after the last colon, then the one that names the key and the kept copy.
    if (!c.badPieces.empty()) expected.push_back("GetListInt error : key : list : the stored text \"" +
                                                 std::string(c.text) + "\" is kept under list.unreadable");
    for (const auto& r : Log().Records()) {
      if (r.level == engine::LogLevel::Error) logged.push_back(r.text);
    }
    EXPECT_EQ(logged, expected) << c.text;
    // The list as it was survives the next save of the cleaned one.
    if (c.badPieces.empty()) {
      EXPECT_FALSE(Store().HasKey("list.unreadable")) << c.text;
    } else {
      EXPECT_EQ(Store().GetString("list.unreadable"), c.text);
    }
  }
}

TEST_F(PlayerPrefsExtensionTest, GetListKeepsAFailedPieceAsTheDefaultInItsPlace) {
  Store().SetString("list", "1,,3");
  // GetListInt gives {1, 3} for this text; the generic reader keeps the positions, so the empty
  // piece becomes 0.
  EXPECT_EQ(PlayerPrefsExtension::GetList<std::int32_t>("list"), (Ints{1, 0, 3}));
  ASSERT_EQ(Log().Records().size(), 1u);
  EXPECT_EQ(Log().Records().front().text, "TryParse error : value :  to Type : Int32 ");
}

TEST_F(PlayerPrefsExtensionTest, TryParseConvertsOrLogsAndGivesTheDefault) {
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::int32_t>(" -12 "), -12);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::int32_t>("+12"), 12);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(PlayerPrefsExtension::TryParse<double>("1e3"), 1000.0);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<double>(" -0.25"), -0.25);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<double>("Infinity"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(PlayerPrefsExtension::TryParse<double>("NaN")));
  EXPECT_EQ(PlayerPrefsExtension::TryParse<float>("0.1"), 0.1f);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<bool>("true"), true);
  EXPECT_EQ(PlayerPrefsExtension::TryParse<bool>(" FALSE "), false);
  // Text is returned untouched, without the trimming that numbers and bools get.
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::string>(" as is "), " as is ");
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::int32_t>(std::nullopt), 0);  // no input: no error
  EXPECT_EQ(PlayerPrefsExtension::TryParse<std::string>(std::nullopt), "");
  EXPECT_EQ(Errors(), 0u);

  // Captureless lambdas fit one function pointer type although the parsed types differ, so each
  // row compares with its own default inside.
  const struct {
    std::string logged;
    bool (*parse)();
  } failures[] = {
      {"TryParse error : value : 2147483648 to Type : Int32 ",
       [] { return PlayerPrefsExtension::TryParse<std::int32_t>("2147483648") == 0; }},
      {"TryParse error : value : abc to Type : Int64 ",
       [] { return PlayerPrefsExtension::TryParse<std::int64_t>("abc") == 0; }},
      {"TryParse error : value : 1e999 to Type : Double ",
       [] { return PlayerPrefsExtension::TryParse<double>("1e999") == 0.0; }},
      {"TryParse error : value : 1,5 to Type : Single ",
       [] { return PlayerPrefsExtension::TryParse<float>("1,5") == 0.0f; }},
      {"TryParse error : value : 1 to Type : Boolean ",
       [] { return PlayerPrefsExtension::TryParse<bool>("1") == false; }},
      {"TryParse error : value : 0x1F to Type : Int32 ",
       [] { return PlayerPrefsExtension::TryParse<std::int32_t>("0x1F") == 0; }},
  };
  for (const auto& f : failures) {
    Log().ClearRecords();
    EXPECT_TRUE(f.parse()) << f.logged;
    ASSERT_EQ(Log().Records().size(), 1u) << f.logged;
    EXPECT_EQ(Log().Records().front().text, f.logged);
  }
}

TEST_F(PlayerPrefsExtensionTest, ListsOfOtherTypesRoundTrip) {
  // 5e-324 is the smallest positive double. The stored texts are short but read back to the same
  // value, so the lists can be compared exactly.
  const std::vector<double> doubles{0.1, -2.5, 1e300, 5e-324, std::numeric_limits<double>::infinity()};
  PlayerPrefsExtension::SetList("d", doubles);
  EXPECT_EQ(Store().GetString("d"), "0.1,-2.5,1e+300,5e-324,Infinity");
  EXPECT_EQ(PlayerPrefsExtension::GetList<double>("d"), doubles);

  const std::vector<float> floats{0.1f, 3.0f, -1.25f};
  PlayerPrefsExtension::SetList("f", floats);
  EXPECT_EQ(Store().GetString("f"), "0.1,3,-1.25");
  EXPECT_EQ(PlayerPrefsExtension::GetList<float>("f"), floats);

  const std::vector<std::int64_t> longs{std::numeric_limits<std::int64_t>::min(), 0, 1700000000};
  PlayerPrefsExtension::SetList("l", longs);
  EXPECT_EQ(PlayerPrefsExtension::GetList<std::int64_t>("l"), longs);

  PlayerPrefsExtension::SetList("b", std::vector<bool>{true, false, true});
  // Written with a capital; the reader ignores case, as "true" and " FALSE " show in the TryParse
  // test.
  EXPECT_EQ(Store().GetString("b"), "True,False,True");
  EXPECT_EQ(PlayerPrefsExtension::GetList<bool>("b"), (std::vector<bool>{true, false, true}));

  // The empty element keeps its place between two commas. Alone it would be stored as the empty
  // text, which reads as no list.
  const std::vector<std::string> texts{"train_head_1", "", "Zürich"};
  PlayerPrefsExtension::SetList("s", texts);
  EXPECT_EQ(Store().GetString("s"), "train_head_1,,Zürich");
  EXPECT_EQ(PlayerPrefsExtension::GetList<std::string>("s"), texts);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlayerPrefsExtensionTest, TextElementWithTheSeparatorIsReported) {
  // Joined, these would be a,b,c and read back as three elements instead of two, so the writer
  // logs the key and the element.
  PlayerPrefsExtension::SetList("s", std::vector<std::string>{"a,b", "c"});
  EXPECT_EQ(Errors("SetList error : key : s"), 1u);
  EXPECT_EQ(Errors("\"a,b\""), 1u);
}

TEST_F(PlayerPrefsExtensionTest, FlagIsTrueOnlyForAStoredOne) {
  const struct {
    std::int32_t stored;
    bool flag;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    Store().SetInt("flag", c.stored);
    // The default is true, so a false result must come from the stored value.
    EXPECT_EQ(PlayerPrefsExtension::GetFlag("flag", true), c.flag) << c.stored;
  }
  EXPECT_TRUE(PlayerPrefsExtension::GetFlag("absent", true));
  EXPECT_FALSE(PlayerPrefsExtension::GetFlag("absent", false));
  PlayerPrefsExtension::SetFlag("flag", true);
  EXPECT_EQ(Store().GetInt("flag"), 1);
  PlayerPrefsExtension::SetFlag("flag", false);
  EXPECT_EQ(Store().GetInt("flag", -1), 0);
}

TEST_F(PlayerPrefsExtensionTest, CurrencyRoundTripsAsDecimalText) {
  // 10^40 does not fit in 64 bits; its text is a 1 and 40 zeros, 41 characters.
  const BigInteger ten40 = BigInteger::Pow(10, 40);
  std::string ten40Text(41, '0');
  ten40Text[0] = '1';
  std::string minusTen40Text = "-";
  minusTen40Text += ten40Text;
  const struct {
    BigInteger value;
    std::string text;
  } cases[] = {
      {BigInteger(0), "0"},
      {BigInteger(1500), "1500"},
      {BigInteger(-1), "-1"},
      {ten40, ten40Text},
      {-ten40, minusTen40Text},
  };
  for (const auto& c : cases) {
    PlayerPrefsExtension::SetBigInteger("gold", c.value);
    EXPECT_EQ(Store().KindOf("gold"), engine::PrefKind::Text);
    EXPECT_EQ(Store().GetString("gold"), c.text);
    // 77 is none of the values, so a reader that fell back to the default would be noticed.
    EXPECT_EQ(PlayerPrefsExtension::GetBigInteger("gold", BigInteger(77)), c.value) << c.text;
  }
  EXPECT_EQ(PlayerPrefsExtension::GetBigInteger("absent"), 0);
  EXPECT_EQ(PlayerPrefsExtension::GetBigInteger("absent", BigInteger(5)), 5);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlayerPrefsExtensionTest, UnreadableCurrencyTextIsReportedAndKept) {
  // Currency text is read more strictly than list pieces: even a leading space makes it
  // unreadable. A stored empty text is an error too, while a missing entry is not.
  for (const char* text : {"12abc", "", "1.5", " 7", "1e3", "NaN"}) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    Log().ClearRecords();
    Store().DeleteKey("diamond.unreadable");
    Store().SetString("diamond", text);

    EXPECT_EQ(PlayerPrefsExtension::GetBigInteger("diamond", BigInteger(25)), 25);
    // There is one error in all, and the two filtered counts show that it names both the key and
    // the text.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_EQ(Errors("diamond"), 1u);
    EXPECT_EQ(Errors(std::string("\"") + text + "\""), 1u);
    EXPECT_EQ(Store().GetString("diamond.unreadable", "<none>"), text);
    EXPECT_EQ(Store().GetString("diamond", "<none>"), text) << "the entry itself is left as it was";
  }
}

TEST_F(PlayerPrefsExtensionTest, MomentIsEpochSecondsAndNothingWhenNotPositive) {
  PlayerPrefsExtension::SetMoment("last", 1700000000);
  EXPECT_EQ(Store().KindOf("last"), engine::PrefKind::Int64);
  EXPECT_EQ(Store().GetLong("last"), 1700000000);
  EXPECT_EQ(PlayerPrefsExtension::GetMoment("last"), 1700000000);
  // Beyond 32 bits.
  PlayerPrefsExtension::SetMoment("last", 1LL << 40);
  // The low 32 bits of 2^40 are all 0, so a value cut to 32 bits would read as nothing here.
  EXPECT_EQ(PlayerPrefsExtension::GetMoment("last"), 1LL << 40);

  for (std::int64_t stored : {0LL, -5LL}) {
    Store().SetLong("last", stored);
    EXPECT_EQ(PlayerPrefsExtension::GetMoment("last"), std::nullopt) << stored;
  }
  EXPECT_EQ(PlayerPrefsExtension::GetMoment("absent"), std::nullopt);
  // Nothing and a negative moment are both written as 0, so the entry exists but reads as nothing.
  PlayerPrefsExtension::SetMoment("last", std::nullopt);
  EXPECT_EQ(Store().GetLong("last", -1), 0);
  PlayerPrefsExtension::SetMoment("last", -3);
  EXPECT_EQ(Store().GetLong("last", -1), 0);
}

}  // namespace
