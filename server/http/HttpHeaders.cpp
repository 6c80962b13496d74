/*
 * Holds header fields as an ordered list in which a name may repeat. Add appends without looking
 * for duplicates, Set leaves exactly one field of that name, and lookups scan from the front,
 * matching names without regard to ASCII case.
 */
#include "server/http/HttpHeaders.h"

#include <algorithm>

namespace mtserver {

bool HttpHeaders::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, whatever the locale: 'C' is 67 - 65 + 97 = 99, 'c'. Other bytes must
    // match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool HttpHeaders::Has(std::string_view name) const {
  return std::any_of(fields.begin(), fields.end(), [&](const Field& field) { return SameName(field.first, name); });
}

std::string HttpHeaders::Get(std::string_view name) const {
  for (const Field& field : fields) {
    if (SameName(field.first, name)) return field.second;
  }
  // An absent name and an empty value look the same here; Has tells them apart.
  return {};
}

std::size_t HttpHeaders::Count(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [&](const Field& field) { return SameName(field.first, name); }));
}

std::vector<std::string> HttpHeaders::All(std::string_view name) const {
  std::vector<std::string> values;
  for (const Field& field : fields) {
    if (SameName(field.first, name)) values.push_back(field.second);
  }
  return values;
}

void HttpHeaders::Add(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }

void HttpHeaders::Set(std::string_view name, std::string value) {
  auto first = std::find_if(fields.begin(), fields.end(), [&](const Field& field) { return SameName(field.first, name); });
  if (first == fields.end()) {
    fields.emplace_back(std::string(name), std::move(value));
    return;
  }
  // The first match keeps its place and its spelling of the name; only later duplicates go.
  // Setting b to 9 in a=1, b=2, B=3 leaves a=1, b=9.
  first->second = std::move(value);
  fields.erase(std::remove_if(first + 1, fields.end(), [&](const Field& field) { return SameName(field.first, name); }),
               fields.end());
}

void HttpHeaders::Remove(std::string_view name) {
  fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const Field& field) { return SameName(field.first, name); }),
               fields.end());
}

}  // namespace mtserver
