/*
 * Converts between periods and their lowercase names; matching is exact, so "Week" or an empty
 * text gives nothing rather than a default.
 */
#include "server/model/Period.h"

namespace mtserver {

std::string_view PeriodName(Period period) {
  switch (period) {
    case Period::All: return "all";
    case Period::Week: return "week";
    case Period::Day: return "day";
  }
  return "all";
}

std::optional<Period> ParsePeriod(std::string_view name) {
  if (name == "all") return Period::All;
  if (name == "week") return Period::Week;
  if (name == "day") return Period::Day;
  return std::nullopt;
}

}  // namespace mtserver
