/*
 * Keeps the sharing and rating counters in memory and moves them to and from PlayerPrefs under
 * keys derived from the field names. TryUpdateCountdownToShowRateApp lowers levelWonLeft,
 * ShouldShowRateApp starts to answer yes once it reaches 0, and TryResetCountdownToShowRateApp
 * then begins a longer countdown. The moment the feature was first available travels as text
 * through FormatTimestamp and ParseTimestamp, which have to agree on one exact form.
 */
#include "profiles/sharing_profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include <date/date.h>

#include "core/utils/ks_date_time.h"
#include "engine/log.h"
#include "profiles/player_prefs.h"
#include "profiles/player_prefs_extension.h"
#include "profiles/player_profile.h"
#include "profiles/profile_data_utils.h"

namespace {

using Kestrel::Core::Runtime::Utils::KS_DateTime;

// The key is built on the first call and then reused, so the returned reference stays valid for
// later calls. The literal decides the stored key: a changed spelling would no longer find values
// saved before.
const std::string& SuccessSharingCountKey() {
  static const std::string key = SharingProfile::KeyOf("successSharingCount");
  return key;
}
const std::string& HasAlreadyRatedGameKey() {
  static const std::string key = SharingProfile::KeyOf("hasAlreadyRatedGame");
  return key;
}
const std::string& CurrentMaxLevelWinKey() {
  static const std::string key = SharingProfile::KeyOf("currentMaxLevelWin");
  return key;
}
const std::string& LevelWonLeftKey() {
  static const std::string key = SharingProfile::KeyOf("levelWonLeft");
  return key;
}
const std::string& FirstTimestampHavingFeatureKey() {
  static const std::string key = SharingProfile::KeyOf("firstTimestampHavingFeature");
  return key;
}

}  // namespace

std::string SharingProfile::KeyOf(std::string_view fieldName) {
  return ProfileDataUtils::GetPlayerPrefsKeyByFieldName(fieldName, KEY_PREFIX, "");
}

// Rounds down to whole seconds, so a moment read back can be up to one second earlier than the one
// in memory.
std::string SharingProfile::FormatTimestamp(const DateTime& moment) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(moment.ToSystemTime());
  return date::format("%Y-%m-%dT%H:%M:%SZ", seconds);
}

// Checks length and separators first, then the digits, then the ranges; `out` is written only when
// all of them pass.
bool SharingProfile::ParseTimestamp(std::string_view text, DateTime& out) {
  // Exactly the form FormatTimestamp writes, nothing around it.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return false;
  }
  // Accepts digits only, so a sign or a space fails. The fixed length checked above keeps the
  // index inside the text, and four digits at most cannot overflow an int.
  auto number = [&](std::size_t at, std::size_t len, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
      !number(17, 2, s)) {
    return false;
  }
  const date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(mo)},
                                 date::day{static_cast<unsigned>(d)}};
  // ok() refuses dates the calendar lacks, such as 30 February. The time parts need only upper
  // bounds because digits alone cannot give a negative number.
  if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return false;
  const engine::SystemTime instant = date::sys_days{ymd} + std::chrono::hours{h} + std::chrono::minutes{mi} +
                                     std::chrono::seconds{s};
  // The text is UTC, so the instant is built without any offset; the zone is only attached to the
  // result.
  out = DateTime(instant, KS_DateTime::Zone());
  return true;
}

void SharingProfile::Load() {
  constexpr int MIN = std::numeric_limits<int>::min();
  constexpr int MAX = std::numeric_limits<int>::max();
  successSharingCount = PlayerPrefsExtension::GetIntInRange("SharingProfile", SuccessSharingCountKey(), 0, 0, MAX);
  hasAlreadyRatedGame = PlayerPrefsExtension::GetFlag(HasAlreadyRatedGameKey(), false);
  // The range 10 to 25 covers every value that TryResetCountdownToShowRateApp can produce.
  currentMaxLevelWin =
      PlayerPrefsExtension::GetIntInRange("SharingProfile", CurrentMaxLevelWinKey(), FIRST_LEVEL_WIN_TO_SHOW,
                                          FIRST_LEVEL_WIN_TO_SHOW, MAX_LEVEL_WIN_TO_SHOW);
  // Once the game is rated the countdown goes on below 0 and is never reset.
  levelWonLeft = PlayerPrefsExtension::GetIntInRange("SharingProfile", LevelWonLeftKey(), FIRST_LEVEL_WIN_TO_SHOW, MIN,
                                                     MAX_LEVEL_WIN_TO_SHOW);
  const DateTime now = KS_DateTime::Now();
  // With no stored key the feature counts as first available now. The next Save writes that
  // moment, and later loads keep it, so the invite button's period does not start anew on each
  // run.
  firstTimestampHavingFeature = now;
  if (PlayerPrefs::HasKey(FirstTimestampHavingFeatureKey())) {
    const std::string text = PlayerPrefs::GetString(FirstTimestampHavingFeatureKey(), "");
    if (!ParseTimestamp(text, firstTimestampHavingFeature)) {
      firstTimestampHavingFeature = now;
      engine::Log::Error("SharingProfile : the stored text \"" + text + "\" of " + FirstTimestampHavingFeatureKey() +
                         " is not a moment; using now");
    }
  }
}

void SharingProfile::Save() {
  PlayerPrefs::SetInt(SuccessSharingCountKey(), successSharingCount);
  PlayerPrefsExtension::SetFlag(HasAlreadyRatedGameKey(), hasAlreadyRatedGame);
  PlayerPrefs::SetInt(CurrentMaxLevelWinKey(), currentMaxLevelWin);
  PlayerPrefs::SetInt(LevelWonLeftKey(), levelWonLeft);
  PlayerPrefs::SetString(FirstTimestampHavingFeatureKey(), FormatTimestamp(firstTimestampHavingFeature));
}

// Reads the player's current stage and level, so the result depends on whether PlayerProfile has
// already moved on when this is called.
void SharingProfile::TryUpdateCountdownToShowRateApp() {
  PlayerProfile* player = links.playerProfile ? links.playerProfile() : nullptr;
  if (!player) {
    engine::Log::Error("SharingProfile : no PlayerProfile : the rating countdown is not updated");
    return;
  }
  const int stage = player->currentGameStage;
  const int level = player->currentGameLevel;
  // Stage 5 never counts, stage 6 level 1 does not, stage 6 level 2 and stage 7 level 1 do. The
  // lower limit stops the subtraction from overflowing, since the countdown may go on below 0.
  if (stage > 5 && !(stage == 6 && level == 1) && levelWonLeft > std::numeric_limits<int>::min()) levelWonLeft -= 1;
}

void SharingProfile::TryResetCountdownToShowRateApp() {
  // A countdown still running is left alone, so calling this early changes nothing.
  if (levelWonLeft > 0) return;
  // The step is capped: 20 becomes 25, and 25 gives min(30, 25) = 25, so from then on each
  // countdown lasts 25 won levels.
  currentMaxLevelWin = std::min(currentMaxLevelWin + LEVEL_WIN_STEP, MAX_LEVEL_WIN_TO_SHOW);
  levelWonLeft = currentMaxLevelWin;
}

bool SharingProfile::ShouldShowButtonInviteFriendOutside() const {
  // Measures elapsed time, 72 hours inclusive, not calendar days.
  return KS_DateTime::Now() - firstTimestampHavingFeature <= std::chrono::hours{24 * INVITE_BUTTON_OUTSIDE_DAYS};
}
