#pragma once

namespace mt {

/// Which scores a load asks for.
struct LeaderboardQuery {
  /// Which players' scores.
  enum class Collection { Public, Friends };
  /// Over which period.
  enum class TimeSpan { AllTime, Week, Today };

  /// First rank wanted (1 = the top).
  int from = 1;
  /// How many rows.
  int count = 10;
  Collection collection = Collection::Public;
  TimeSpan timeSpan = TimeSpan::AllTime;
};

}  // namespace mt
