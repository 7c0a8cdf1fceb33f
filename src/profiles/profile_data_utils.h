#pragma once
// Keys derived from field names, for profiles whose keys are spelled after their fields.
#include <string>
#include <string_view>

class ProfileDataUtils {
 public:
  // optionalPrefix, then fieldName with each lower-case letter upper-cased and every other
  // character preceded by "_", then optionalSuffix:
  //   ("currentPlayerRanking", "LEADERBOARD_", "") -> "LEADERBOARD_CURRENT_PLAYER_RANKING".
  // `sb` is a scratch buffer the caller may lend (one is borrowed from a pool otherwise); it is
  // left empty. A non-ASCII character (a UTF-8 sequence) counts as one "other" character.
  static std::string GetPlayerPrefsKeyByFieldName(std::string_view fieldName, std::string_view optionalPrefix = {},
                                                  std::string_view optionalSuffix = {}, std::string* sb = nullptr);

  ProfileDataUtils() = delete;
};
