// The preference files, signed and plain. Rules: anything Parse accepts is in range (floats
// finite, signed values carry a signature field); parse -> save -> parse gives the same
// values bit for bit, and saving that again gives the same text.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "core/Log.h"
#include "store/PreferenceFile.h"

namespace {

bool SameValue(const mt::PreferenceEntry& a, const mt::PreferenceEntry& b) {
  if (a.value.index() != b.value.index() || a.signature != b.signature) return false;
  if (auto* f = std::get_if<float>(&a.value)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b.value));
  return a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mt::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool signedEntries : {false, true}) {
    mt::PreferenceFile::Entries entries;
    std::string problem;
    std::vector<std::string> dropped;
    if (!mt::PreferenceFile::Parse(text, signedEntries, entries, problem, dropped)) {
      FUZZ_CHECK(!problem.empty());
      continue;
    }
    for (const auto& [key, entry] : entries) {
      if (auto* f = std::get_if<float>(&entry.value)) FUZZ_CHECK(std::isfinite(*f));
      if (!signedEntries) FUZZ_CHECK(entry.signature.empty());
    }
    const std::string saved = mt::PreferenceFile::Serialize(entries, signedEntries);
    mt::PreferenceFile::Entries again;
    FUZZ_CHECK(mt::PreferenceFile::Parse(saved, signedEntries, again, problem, dropped));
    FUZZ_CHECK(dropped.empty());
    FUZZ_CHECK(again.size() == entries.size());
    for (const auto& [key, entry] : entries) {
      auto it = again.find(key);
      FUZZ_CHECK(it != again.end());
      FUZZ_CHECK(SameValue(entry, it->second));
    }
    FUZZ_CHECK(mt::PreferenceFile::Serialize(again, signedEntries) == saved);
  }
  return 0;
}
