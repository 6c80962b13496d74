// The text table. Rules: every language the table declares is one of the engine's languages;
// every text the store hands out is non-empty for a non-empty key (a text, its English
// fallback, or the key itself), and is the language's own text whenever the table has one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/Log.h"
#include "services/LocalizedTextStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mt::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The log keeps its lines; cleared per input, so that libFuzzer's leak check sees none growing.
  struct ClearLog {
    ~ClearLog() { mt::Log::Clear(); }
  } clearLog;
  mt::LocalizedTextStore store("");
  store.LoadTableText(std::string(reinterpret_cast<const char*>(data), size));
  for (mt::SystemLanguage language : store.languages()) {
    FUZZ_CHECK(mt::SystemLanguageFromValue(static_cast<int>(language)).has_value());
  }
  const auto keys = store.keys();
  if (!store.tableLoaded()) FUZZ_CHECK(keys.empty());
  for (mt::SystemLanguage language : {mt::SystemLanguage::English, mt::SystemLanguage::Korean}) {
    store.SetCurrentLanguage(language);
    FUZZ_CHECK(store.GetCurrentLanguage() == language);
    for (const std::string& key : keys) {
      const std::string text = store.GetText(key);
      if (!key.empty()) FUZZ_CHECK(!text.empty());
      if (store.HasText(key, language)) FUZZ_CHECK(!text.empty());
    }
  }
  return 0;
}
