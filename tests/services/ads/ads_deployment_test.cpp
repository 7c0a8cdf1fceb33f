// The "ads" settings: the shipped defaults, each kind of bad value reported with its default kept,
// and the module choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/settings.h"
#include "services/ads/ads_deployment.h"

namespace {

using Kestrel::Ads::AdsDeployment;
using Kestrel::Ads::AdsModuleChoice;
using Kestrel::Ads::AdsType;
using Kestrel::Ads::ReadAdsDeployment;

// Puts the object under the "ads" key, where a settings file would carry it, so a case spells out
// just the inside of that section. The double braces matter: nlohmann reads a list of pairs that
// start with a string as an object, not as an array.
AdsDeployment Read(const nlohmann::json& ads, std::vector<std::string>& problems) {
  return ReadAdsDeployment(engine::Settings::FromJson(nlohmann::json{{"ads", ads}}), problems);
}

TEST(AdsDeployment, TheShippedDefaultsAreReadWithoutAProblem) {
  std::string error;
  const auto settings = engine::Settings::Load(std::filesystem::path(CABOOSE_SOURCE_DIR) / "assets/settings.default.json",
                                               {}, false, error);
  // ASSERT rather than EXPECT, because the next read dereferences settings and must not run when
  // the load failed.
  ASSERT_TRUE(settings) << error;
  std::vector<std::string> problems;
  const AdsDeployment d = ReadAdsDeployment(*settings, problems);
  // front() on an empty vector would be undefined, but gtest evaluates the streamed message just
  // when the check fails, and then there is an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(d.module, AdsModuleChoice::House);
  EXPECT_FALSE(d.sdkKey.empty());
  // at() needs an entry for the type, so a kind missing from the table fails here as well as one
  // with an empty id.
  for (AdsType type : Kestrel::Ads::ALL_ADS_TYPES) EXPECT_FALSE(d.unitIds.at(type).empty()) << EnumName(type);
  EXPECT_EQ(d.house.rewardedSeconds, 15);
  EXPECT_EQ(d.house.interstitialSeconds, 5);
}

TEST(AdsDeployment, BadValuesAreReportedAndTakeTheirDefault) {
  struct Case {
    nlohmann::json ads;
    std::string problem;  // part of the one problem reported
  };
  // Each row breaks one setting in one way: wrong type, out of range, unknown word or unknown key.
  // The misspelt fil_rate holds 0.5, a value fill_rate would take, so that row can be reported for
  // its name alone.
  const std::vector<Case> cases{
      {{{"module", "max"}}, "ads.module is \"max\""},
      {{{"module", 3}}, "ads.module must be a text"},
      {{{"house", {{"fill_rate", 1.5}}}}, "ads.house.fill_rate must be a number from 0 to 1; using 0.9"},
      {{{"house", {{"load_latency_ms", -1}}}}, "ads.house.load_latency_ms must be a number from 0 to 60000"},
      {{{"house", {{"rewarded_seconds", "15"}}}}, "ads.house.rewarded_seconds must be a number"},
      {{{"house", {{"seed", 1.5}}}}, "ads.house.seed must be a whole number"},
      {{{"house", {{"fil_rate", 0.5}}}}, "unknown setting ads.house.fil_rate"},
      {{{"unit_id", {{"banner", "b"}}}}, "unknown setting ads.unit_id"},
      {{{"banner_position", "Middle"}}, "ads.banner_position is \"Middle\""},
      {{{"banner_color", {1, 0, 0}}}, "ads.banner_color must be a list of 4 numbers"},
      {{{"show_inter_when_no_reward", 1}}, "ads.show_inter_when_no_reward must be true or false"},
      {{{"check_load_interval_seconds", 0}}, "ads.check_load_interval_seconds must be a number from 0.1"},
      {{{"house", 5}}, "ads.house must be an object"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const AdsDeployment d = Read(c.ads, problems);
    // Exactly one problem: a bad value must neither pass silently nor be reported twice. The
    // ASSERT also keeps problems[0] below in range.
    ASSERT_EQ(problems.size(), 1u) << c.ads.dump();
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // The expected defaults come from reading an empty section, so a changed default needs no edit
    // in the comparisons below; the 0.9 in the fill_rate row is written out and does.
    const AdsDeployment defaults = Read(nlohmann::json::object(), problems);
    // The same fields are compared whichever setting was broken, so a bad value that disturbs a
    // neighbouring setting shows up too.
    EXPECT_EQ(d.module, defaults.module) << c.ads.dump();
    EXPECT_EQ(d.house.fillRate, defaults.house.fillRate) << c.ads.dump();
    EXPECT_EQ(d.house.loadLatencyMs, defaults.house.loadLatencyMs) << c.ads.dump();
    EXPECT_EQ(d.house.rewardedSeconds, defaults.house.rewardedSeconds) << c.ads.dump();
    EXPECT_EQ(d.house.seed, defaults.house.seed) << c.ads.dump();
    EXPECT_EQ(d.config.bannerPos, defaults.config.bannerPos) << c.ads.dump();
    EXPECT_EQ(d.config.bannerBackgroundColor, defaults.config.bannerBackgroundColor) << c.ads.dump();
  }
}

TEST(AdsDeployment, ModulesKeysAndUnits) {
  std::vector<std::string> problems;
  // One problems vector goes through the three reads of this test and is checked once, after the
  // last.
  EXPECT_EQ(Read({{"module", "off"}}, problems).module, AdsModuleChoice::Off);
  EXPECT_EQ(Read({{"module", "simulated"}}, problems).module, AdsModuleChoice::Simulated);
  const AdsDeployment d = Read({{"sdk_key", "abc"},
                                {"unit_ids", {{"rewarded", "r1"}, {"interstitial", ""}}},
                                {"banner_position", "Top"},
                                {"mrec_position", "CenterLeft"},
                                {"banner_color", {0.5, 0.25, 0, 1}},
                                {"house", {{"fill_rate", 0}, {"seed", 77}}}},
                               problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(d.sdkKey, "abc");
  EXPECT_EQ(d.unitIds.at(AdsType::Rewarded), "r1");
  EXPECT_EQ(d.unitIds.at(AdsType::Interstitial), "") << "an empty id switches the kind off";
  EXPECT_EQ(d.unitIds.at(AdsType::Banner), "") << "every kind has an entry";
  EXPECT_EQ(d.config.bannerPos, Kestrel::Ads::BannerPos::Top);
  EXPECT_EQ(d.config.mRecPos, Kestrel::Ads::MRecPos::CenterLeft);
  // 0.5 and 0.25 are exact in binary, so comparing floats for equality holds; the whole numbers 0
  // and 1 in the JSON list must come out as floats. The outer parentheses stop the macro from
  // splitting its arguments at the commas in the braces.
  EXPECT_EQ(d.config.bannerBackgroundColor, (std::array<float, 4>{0.5f, 0.25f, 0.f, 1.f}));
  // Zero is the lower end of the allowed 0 to 1 and must survive as a real value, not be taken for
  // "not set" and replaced by 0.9.
  EXPECT_EQ(d.house.fillRate, 0);
  EXPECT_EQ(d.house.seed, 77u);
}

}  // namespace
