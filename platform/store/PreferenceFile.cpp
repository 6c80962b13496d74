/*
 * Turns a table of typed preference values into versioned JSON text and back, with AtomicFile
 * doing the disk work. Load fetches the bytes, Parse checks the document as a whole and hands the
 * members of "values" to ParseEntry, and the returned status tells the caller what was lost.
 * Damage counts at two levels: a bad header fails the document, a bad value costs only itself.
 * Save runs the other way, with Serialize building the text. No state is kept between calls.
 */
#include "store/PreferenceFile.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace mt {
namespace {

constexpr const char* formatName = "mergetide-preferences";
constexpr int formatVersion = 1;

// Reads one {"int"|"float"|"string": v [, "sig": s]} object; false when it is malformed.
bool ParseEntry(const nlohmann::json& item, bool signedEntries, PreferenceEntry& entry) {
  if (!item.is_object()) return false;
  const std::size_t expected = signedEntries ? 2 : 1;
  // The exact count rules out two types in one value and stray members. In a plain file {"int": 1,
  // "sig": "x"} has size 2 and is refused; in a signed file {"int": 1} has size 1 and is refused
  // too.
  if (item.size() != expected) return false;
  if (signedEntries) {
    auto sig = item.find("sig");
    if (sig == item.end() || !sig->is_string()) return false;
    entry.signature = sig->get<std::string>();
  }
  if (auto it = item.find("int"); it != item.end()) {
    if (!it->is_number_integer()) return false;
    auto wide = it->get<long long>();
    // Large positive numbers are held as unsigned and can wrap in the conversion to long long:
    // 18446744073709551615 becomes -1, which the range check below would accept. So the unsigned
    // value is compared first.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > std::numeric_limits<int>::max()) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    entry.value = static_cast<int>(wide);
    return true;
  }
  if (auto it = item.find("float"); it != item.end()) {
    if (!it->is_number()) return false;
    double wide = it->get<double>();
    // A double beyond the float range cannot be narrowed, so 1e39 is refused. The negated form
    // would refuse a NaN as well, since comparisons with NaN are false.
    if (!(wide >= -std::numeric_limits<float>::max() && wide <= std::numeric_limits<float>::max())) return false;
    entry.value = static_cast<float>(wide);
    return true;
  }
  if (auto it = item.find("string"); it != item.end()) {
    if (!it->is_string()) return false;
    entry.value = it->get<std::string>();
    return true;
  }
  return false;
}

}  // namespace

bool PreferenceFile::Parse(const std::string& text, bool signedEntries, Entries& entries, std::string& problem,
                           std::vector<std::string>& dropped) {
  entries.clear();
  dropped.clear();
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    problem = "not valid JSON (truncated or garbage)";
    return false;
  }
  // find, not value(): value() throws when the key holds another type (find gives end() on a non-object).
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || format->get<std::string>() != formatName) {
    problem = "not a preference file";
    return false;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != formatVersion) {
    problem = "unknown format version";
    return false;
  }
  auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) {
    problem = "no \"values\" object";
    return false;
  }
  // From here on the parse succeeds, even when the values all turn out malformed and entries stays
  // empty.
  for (const auto& [key, item] : values->items()) {
    PreferenceEntry entry;
    if (!ParseEntry(item, signedEntries, entry)) {
      dropped.push_back(key);
      continue;
    }
    entries.emplace(key, std::move(entry));
  }
  return true;
}

std::string PreferenceFile::Serialize(const Entries& entries, bool signedEntries) {
  // Starts as an object, not the default null, so that an empty table writes an empty "values"
  // object and passes the is_object check in Parse.
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, entry] : entries) {
    nlohmann::json item = nlohmann::json::object();
    if (auto* i = std::get_if<int>(&entry.value)) item["int"] = *i;
    // Widening to double is exact, so the narrowing in ParseEntry gives back the same float.
    if (auto* f = std::get_if<float>(&entry.value)) item["float"] = static_cast<double>(*f);
    if (auto* s = std::get_if<std::string>(&entry.value)) item["string"] = *s;
    if (signedEntries) item["sig"] = entry.signature;
    values[key] = std::move(item);
  }
  nlohmann::json doc = {{"format", formatName}, {"version", formatVersion}, {"values", std::move(values)}};
  // Replacement characters instead of a throw for strings that are not valid UTF-8.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

PreferenceFile::Loaded PreferenceFile::Load(const std::string& path, bool signedEntries, std::string_view label,
                                            const FileSeam& seam) {
  Loaded loaded;
  std::string error;
  switch (AtomicFile::Read(path, loaded.text, error, seam)) {
    case AtomicFile::ReadStatus::Missing:
      loaded.status = Status::Missing;
      return loaded;
    case AtomicFile::ReadStatus::Unreadable:
      // Never replace what could not be read: it may hold everything the player had.
      loaded.status = Status::Unreadable;
      Log::Warning(std::string(label) + ": could not read " + path + " (" + error +
                   "); this session's values are kept in memory only and the file is left as it is");
      return loaded;
    case AtomicFile::ReadStatus::Read:
      break;
  }
  std::string problem;
  std::vector<std::string> dropped;
  // Parse clears entries before its checks and fills them only after the last one, so a failed
  // parse leaves them empty.
  if (!Parse(loaded.text, signedEntries, loaded.entries, problem, dropped)) {
    // Damaged as a whole: keep the bytes for a person to look at, start from nothing.
    loaded.status = Status::Damaged;
    std::string aside = AtomicFile::SetAside(path);
    Log::Warning(std::string(label) + ": " + path + " is damaged (" + problem + "); it reads as empty" +
                 (aside.empty() ? std::string() : ", the damaged file is kept as " + aside));
    return loaded;
  }
  if (dropped.empty()) {
    loaded.status = Status::Read;
    return loaded;
  }
  // Some values are malformed: those are dropped, the rest serve, and the file as found is kept.
  loaded.status = Status::PartlyRead;
  // The copy is made from the bytes already read, before the table can save the shortened set over
  // the original.
  std::string copy = AtomicFile::KeepCopy(path, loaded.text, ".damaged");
  for (const std::string& key : dropped) {
    Log::Warning(std::string(label) + ": in " + path + " the value of '" + key +
                 "' has a wrong type or shape; it is dropped and the other values are kept" +
                 (copy.empty() ? std::string() : " (the file as found is kept as " + copy + ")"));
  }
  return loaded;
}

// The whole table is written each time, so a value dropped at load is gone from the file after the
// next save.
bool PreferenceFile::Save(const std::string& path, const Entries& entries, bool signedEntries, unsigned mode,
                          const FileSeam& seam) {
  return AtomicFile::Write(path, Serialize(entries, signedEntries), mode, seam);
}

}  // namespace mt
