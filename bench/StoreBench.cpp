#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "services/LocalizedTextStore.h"
#include "store/PreferenceStore.h"
#include "store/ProtectedInt.h"
#include "store/SecurePreferenceStore.h"

namespace {

// A scratch folder for one benchmark run.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergetide-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// One atomic save (temp file, fsync, rename, folder fsync) of a store holding the game's keys.
void BM_PreferenceStoreSave(benchmark::State& state) {
  Scratch dir;
  mt::PreferenceStore store(dir.path);
  store.SetInt("Vibrations", 1);
  store.SetFloat("BgmVolume", 0.6f);
  store.SetInt("SelectedLanguage", 23);
  int i = 0;
  for (auto _ : state) {
    store.SetFloat("SfxVolume", static_cast<float>(++i % 100) / 100.0f);
    benchmark::DoNotOptimize(store.Save());
  }
}
BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMicrosecond);

// Loading and verifying the signed store (the first GetInt of a run), 32 values.
void BM_SecureStoreLoad(benchmark::State& state) {
  Scratch dir;
  {
    mt::SecurePreferenceStore store(dir.path);
    for (int k = 0; k < 32; ++k) store.SetInt("Key" + std::to_string(k), k);
    store.Save();
  }
  for (auto _ : state) {
    mt::SecurePreferenceStore store(dir.path);
    benchmark::DoNotOptimize(store.GetInt("Key7"));
  }
}
BENCHMARK(BM_SecureStoreLoad)->Unit(benchmark::kMicrosecond);

// A signed write in memory (one HMAC-SHA256), as each best-score update costs before saving.
void BM_SecureStoreSetInt(benchmark::State& state) {
  mt::SecurePreferenceStore store("");
  int i = 0;
  for (auto _ : state) store.SetInt("MaxScore", ++i);
}
BENCHMARK(BM_SecureStoreSetInt);

// Adding to a score held in a ProtectedInt (check, re-mask).
void BM_ProtectedIntAdd(benchmark::State& state) {
  mt::ProtectedInt score;
  for (auto _ : state) {
    score += 2;
    benchmark::DoNotOptimize(static_cast<int>(score));
  }
}
BENCHMARK(BM_ProtectedIntAdd);

// One text lookup in the current language, as a label refresh does.
void BM_LocalizedGetText(benchmark::State& state) {
  mt::LocalizedTextStore texts;  // the table found beside the program
  for (auto _ : state) benchmark::DoNotOptimize(texts.GetText("LeaderBoardErrorText"));
}
BENCHMARK(BM_LocalizedGetText);

}  // namespace
