/*
 * Picks the page language from a fixed table of eight by trying the URL value, then the cookie,
 * then the Accept-Language header, then English. Each result is a pointer or reference into that
 * one table, so it stays valid for the life of the program and can be compared by address. The
 * header is cut up with string views, without copies, and its q weights are compared as whole
 * thousandths.
 */
#include "server/web/WebLanguage.h"

#include <cctype>
#include <string>

namespace mtserver {
namespace {

// The first entry is the one Fallback returns, so English has to stay in front.
constexpr std::array<WebLanguage, 8> Languages = {{
    {"en", "English", "English"},
    {"ko", "Korean", "한국어"},
    {"ja", "Japanese", "日本語"},
    {"zh", "Chinese", "中文"},
    {"fr", "French", "Français"},
    {"de", "German", "Deutsch"},
    {"es", "Spanish", "Español"},
    {"ru", "Russian", "Русский"},
}};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because tolower is undefined for a negative char, which a byte of
    // non-ASCII input can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The weight of a "q=0.8" parameter in thousandths; -1 when it is malformed.
int Weight(std::string_view parameters) {
  // A range without a q parameter has full weight.
  int weight = 1000;
  while (!parameters.empty()) {
    const std::size_t semicolon = parameters.find(';');
    std::string_view parameter = Trim(parameters.substr(0, semicolon));
    parameters = semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
    if (parameter.size() < 2 || std::tolower(static_cast<unsigned char>(parameter[0])) != 'q' || parameter[1] != '=') {
      continue;
    }
    std::string_view value = parameter.substr(2);
    // 0, 1, 0.x, 0.xx, 0.xxx, 1.0, 1.000 (RFC 9110's qvalue)
    if (value.empty() || value.size() > 5 || (value[0] != '0' && value[0] != '1')) return -1;
    // For "0.75" the first digit gives 0, then 7 * 100 and 5 * 10 make 750.
    int thousandths = (value[0] - '0') * 1000;
    if (value.size() > 1) {
      if (value[1] != '.') return -1;
      int scale = 100;
      for (std::size_t i = 2; i < value.size(); ++i, scale /= 10) {
        if (!std::isdigit(static_cast<unsigned char>(value[i]))) return -1;
        thousandths += (value[i] - '0') * scale;
      }
    }
    // Catches a value such as "1.5", which passes the character checks but adds up to 1500.
    if (thousandths > 1000) return -1;
    weight = thousandths;
  }
  return weight;
}

}  // namespace

const std::array<WebLanguage, 8>& WebLanguage::All() { return Languages; }

const WebLanguage& WebLanguage::Fallback() { return Languages[0]; }

const WebLanguage* WebLanguage::FromCode(std::string_view code) {
  for (const WebLanguage& language : Languages) {
    if (SameLetters(language.code, code)) return &language;
  }
  return nullptr;
}

const WebLanguage* WebLanguage::FromAcceptLanguage(std::string_view header) {
  const WebLanguage* best = nullptr;
  int bestWeight = 0;
  // With "fr;q=0.8, de;q=0.9, en;q=0.9", fr sets the weight to 800, de raises it to 900 and en is
  // no better, so de is returned.
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = Trim(header.substr(0, comma));
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    const std::string_view range = Trim(item.substr(0, semicolon));
    const int weight = semicolon == std::string_view::npos ? 1000 : Weight(item.substr(semicolon + 1));
    if (weight <= bestWeight) continue;  // malformed (-1), ruled out (0), or no better than the one found
    const WebLanguage* language = nullptr;
    if (range == "*") {
      language = &Fallback();
    } else {
      // Without a hyphen, find gives npos and substr keeps the whole range.
      language = FromCode(range.substr(0, range.find('-')));
    }
    if (language == nullptr) continue;
    best = language;
    bestWeight = weight;
  }
  return best;
}

const WebLanguage& WebLanguage::Choose(std::string_view query, std::string_view cookie,
                                       std::string_view acceptLanguage) {
  // An empty or unknown value matches no code and falls through to the next source.
  if (const WebLanguage* asked = FromCode(query)) return *asked;
  if (const WebLanguage* kept = FromCode(cookie)) return *kept;
  if (const WebLanguage* preferred = FromAcceptLanguage(acceptLanguage)) return *preferred;
  return Fallback();
}

}  // namespace mtserver
