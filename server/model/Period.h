#pragma once

#include <optional>
#include <string_view>

namespace mtserver {

/// The span a board ranks over: every score ever, this UTC week (from Monday 00:00), or this UTC day.
enum class Period { All, Week, Day };

/// "all", "week" or "day".
std::string_view PeriodName(Period period);
/// The period called `name` ("all", "week", "day"), nothing for any other text.
std::optional<Period> ParsePeriod(std::string_view name);

}  // namespace mtserver
