#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/core/Clock.h"
#include "server/http/HttpRequest.h"
#include "server/model/Period.h"
#include "server/model/WindowKey.h"

namespace mtserver {

/// What the pages read from a request and the clock: whole numbers in the URL, cookies, the
/// board's windows and their paths.
class WebQuery {
 public:
  /// A whole number 1..most written plainly (no sign, no leading zero); nothing otherwise.
  static std::optional<std::int64_t> Whole(std::string_view text, std::int64_t most);
  /// The value of the `name` cookie, empty when there is none.
  static std::string CookieValue(const HttpRequest& request, std::string_view name);
  /// The WorldRecords window of `period` now.
  static WindowKey WindowOf(Period period, const Clock& clock);
  /// The board's path for `period` and `page` ("/?period=week&page=2"; no page for the first).
  static std::string PeriodPath(Period period, std::int64_t page);

  /// The board's periods in the order its tabs show them, and their words' keys.
  static constexpr Period Periods[] = {Period::All, Period::Week, Period::Day};
  /// The words of Periods, in the same order.
  static constexpr std::string_view PeriodKeys[] = {"WebAllTimeText", "WebWeekText", "WebDayText"};
};

}  // namespace mtserver
