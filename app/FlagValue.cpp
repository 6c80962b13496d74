/*
 * Strict readers for flag values: the whole text must fit the form, with no blanks or trailing
 * characters let through. Two local parsers read the numbers, and the FlagValue methods add
 * ranges, separators and counts on top of them.
 */
#include "app/FlagValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace mergetide {
namespace {

template <class Number>
bool ParseWhole(std::string_view text, Number& out) {
  if (text.empty()) return false;
  // from_chars takes no leading '+' or blank, and no '-' for an unsigned type. A number too large
  // for the type sets `ec`, and "12x" stops short of the end.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// A decimal number in the C locale, whole text: no sign but '-', no blanks, no words ("inf").
// (A stream, not from_chars, whose floating-point form not every standard library has.)
bool ParseFinite(std::string_view text, double& out) {
  if (text.empty()) return false;
  // Looks past one '-', so "-.5" passes, while a lone "-" is judged as itself and refused.
  const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.') return false;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> std::noskipws >> value;
  // The peek finds leftovers, as in "1.5s".
  if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool FlagValue::Whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  std::int64_t value = 0;
  if (!ParseWhole(text, value) || value < low || value > high) return false;
  out = value;
  return true;
}

// `out` is to be read only when this returns true.
bool FlagValue::Unsigned(const std::string& text, std::uint64_t& out) { return ParseWhole(text, out); }

bool FlagValue::Real(const std::string& text, double low, double high, bool aboveLow, double& out) {
  double value = 0;
  // With a low of 0 and aboveLow set, 0 fails and 0.001 passes.
  if (!ParseFinite(text, value) || value < low || (aboveLow && value == low) || value > high) return false;
  out = value;
  return true;
}

bool FlagValue::Reals(const std::string& text, char separator, std::size_t count, std::vector<double>& out) {
  std::vector<double> values;
  std::string_view rest = text;
  for (;;) {
    std::size_t end = rest.find(separator);
    double value = 0;
    // An empty piece fails here, so "1,,3" and "1,2," are both refused. When no separator is left,
    // `end` is npos and substr takes the rest.
    if (!ParseFinite(rest.substr(0, end), value)) return false;
    values.push_back(value);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (values.size() != count) return false;
  out = std::move(values);
  return true;
}

bool FlagValue::Pair(const std::string& text, char separator, int low, int high, int& first, int& second) {
  std::size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  int a = 0, b = 0;
  std::string_view view = text;
  // The split is at the first separator, so in "540x1200x3" the second half is "1200x3" and fails.
  if (!ParseWhole(view.substr(0, at), a) || !ParseWhole(view.substr(at + 1), b)) return false;
  if (a < low || a > high || b < low || b > high) return false;
  first = a;
  second = b;
  return true;
}

bool FlagValue::NonEmpty(const std::string& text, std::string& out) {
  if (text.empty()) return false;
  out = text;
  return true;
}

bool FlagValue::OneOf(const std::string& text, std::initializer_list<std::string_view> choices, std::string& out) {
  for (std::string_view choice : choices) {
    // The match is exact, case included.
    if (text == choice) {
      out = text;
      return true;
    }
  }
  return false;
}

}  // namespace mergetide
