#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mtserver {

/// The header fields of a request or an answer, in the order they came or were set. Names
/// are matched without regard to case ("content-length" is "Content-Length"); a name may
/// appear more than once (X-Forwarded-For, Set-Cookie).
class HttpHeaders {
 public:
  /// One field: its name as written, and its value.
  using Field = std::pair<std::string, std::string>;

  /// True when some field has `name`.
  bool Has(std::string_view name) const;
  /// The value of the first field named `name`, or empty when there is none.
  std::string Get(std::string_view name) const;
  /// How many fields have `name`.
  std::size_t Count(std::string_view name) const;
  /// Every value of `name`, in order.
  std::vector<std::string> All(std::string_view name) const;
  /// Adds a field, keeping any others of the same name.
  void Add(std::string name, std::string value);
  /// Sets `name` to `value`: the first field of that name takes it and any others go.
  void Set(std::string_view name, std::string value);
  /// Removes every field named `name`.
  void Remove(std::string_view name);
  /// Every field, in order.
  const std::vector<Field>& Fields() const { return fields; }
  /// True when `a` and `b` are the same header name.
  static bool SameName(std::string_view a, std::string_view b);

 private:
  std::vector<Field> fields;
};

}  // namespace mtserver
