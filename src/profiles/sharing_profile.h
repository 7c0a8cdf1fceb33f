#pragma once
// Sharing and rating counters. Keys are the field names spelled as keys with the prefix
// "SHARING_" (successSharingCount -> "SHARING_SUCCESS_SHARING_COUNT").
//
// The rating request comes back after a growing number of won levels: 10, then 15, 20 and at
// most MAX_LEVEL_WIN_TO_SHOW. firstTimestampHavingFeature is stored as UTC text
// "YYYY-MM-DDTHH:MM:SSZ"; a text that does not read back is logged and replaced by now.
#include <functional>
#include <string>
#include <string_view>

#include "core/utils/date_time.h"
#include "profiles/profile.h"

class PlayerProfile;

class SharingProfile : public IProfile {
 public:
  using DateTime = Kestrel::Core::Runtime::Utils::DateTime;

  static constexpr std::string_view KEY_PREFIX = "SHARING_";
  static constexpr int MAX_LEVEL_WIN_TO_SHOW = 25;
  static constexpr int FIRST_LEVEL_WIN_TO_SHOW = 10;
  static constexpr int LEVEL_WIN_STEP = 5;
  static constexpr int INVITE_BUTTON_OUTSIDE_DAYS = 3;

  struct Links {
    std::function<PlayerProfile*()> playerProfile;
  };
  Links links;

  int successSharingCount = 0;
  bool hasAlreadyRatedGame = false;
  int currentMaxLevelWin = FIRST_LEVEL_WIN_TO_SHOW;
  int levelWonLeft = FIRST_LEVEL_WIN_TO_SHOW;
  DateTime firstTimestampHavingFeature;

  // The store key of a field, e.g. "SHARING_LEVEL_WON_LEFT" for "levelWonLeft".
  static std::string KeyOf(std::string_view fieldName);

  void Load() override;
  void Save() override;

  bool IsInviteFriendRewardAlreadyClaimed(int index) const { return index < successSharingCount; }
  // After a won level: counts down from stage 6 on, the very first level of stage 6 excepted.
  void TryUpdateCountdownToShowRateApp();
  bool ShouldShowRateApp() const { return !hasAlreadyRatedGame && levelWonLeft <= 0; }
  void TryResetCountdownToShowRateApp();
  // At most three days since the invite feature was first available.
  bool ShouldShowButtonInviteFriendOutside() const;

  static std::string FormatTimestamp(const DateTime& moment);
  // False for a text not written by FormatTimestamp.
  static bool ParseTimestamp(std::string_view text, DateTime& out);
};
