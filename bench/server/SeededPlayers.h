#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "server/core/SystemClock.h"
#include "server/model/Ids.h"
#include "server/store/StoreRecords.h"

namespace mtserver {

/// The benchmarks' seeded players, written straight into a store: player N has a device hash
/// that only the benchmark knows (its tokens are minted, not signed in for), the name "SeedN"
/// and an all-time best drawn the same way in every run, reached some time in the last 11 days.
class SeededPlayers {
 public:
  /// Player `id`; ask for them in order, from 1, for the same draws as every other run.
  ImportedPlayer Next(std::int64_t id) {
    std::string hash(32, '\0');
    for (int b = 0; b < 8; ++b) hash[24 + b] = static_cast<char>((id >> (56 - 8 * b)) & 0xff);
    const Score score = std::min<Score>(MaxScore, static_cast<Score>(spread(random)));
    const Micros reached = now - static_cast<Micros>(random() % 1'000'000'000'000);
    return ImportedPlayer{hash, "Seed" + std::to_string(id), {{all, ScoreEntry{0, score, reached}}}};
  }

 private:
  std::mt19937_64 random{5};
  std::exponential_distribution<double> spread{1.0 / 20'000};
  const Micros now = SystemClock().Now();
  const WindowKey all{"WorldRecords", Period::All, 0};
};

}  // namespace mtserver
