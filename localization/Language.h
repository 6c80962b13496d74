#pragma once

namespace mergetide {

/// The eight languages of the game, numbered as the localization facility numbers them.
enum class Language {
  Chinese = 6,
  English = 10,
  French = 14,
  German = 15,
  Japanese = 22,
  Korean = 23,
  Russian = 30,
  Spanish = 34,
};

}  // namespace mergetide
