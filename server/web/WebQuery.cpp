/*
 * Stateless helpers that turn request text and the clock into values for the pages, and build the
 * board's paths. Input that does not fit gives an empty result.
 */
#include "server/web/WebQuery.h"

#include <charconv>

#include "server/core/Leaderboards.h"

namespace mtserver {

std::optional<std::int64_t> WebQuery::Whole(std::string_view text, std::int64_t most) {
  // The largest int64 has 19 digits, so longer text cannot fit.
  if (text.empty() || text.size() > 19 || text[0] == '0') return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is no digit, so "12a" fails the end check; "-5"
  // parses and fails value < 1.
  if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > most) return std::nullopt;
  return value;
}

std::string WebQuery::CookieValue(const HttpRequest& request, std::string_view name) {
  const std::string header = request.Header("Cookie");
  std::string_view rest = header;
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    std::string_view item = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view{} : rest.substr(semicolon + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    // Requiring '=' right after the name keeps "lang" from matching "language=ko".
    if (item.size() > name.size() && item.substr(0, name.size()) == name && item[name.size()] == '=') {
      return std::string(item.substr(name.size() + 1));
    }
  }
  return {};
}

WindowKey WebQuery::WindowOf(Period period, const Clock& clock) {
  return WindowKey::At(std::string(Leaderboards::WorldRecords), period, clock.Now());
}

std::string WebQuery::PeriodPath(Period period, std::int64_t page) {
  std::string path = "/?period=";
  path += PeriodName(period);
  // The ampersand is raw here, so the path still needs escaping when it goes into HTML.
  if (page > 1) path += "&page=" + std::to_string(page);
  return path;
}

}  // namespace mtserver
