#include "server/runs/FairQueue.h"

namespace mtserver {

void FairQueue::Push(PlayerId player, const std::string& run) {
  Waiting& waiting = players[player];
  if (waiting.runs.empty()) order.emplace(Key{waiting.lastTurn, arrivals + 1, player}, player);
  waiting.runs.emplace_back(++arrivals, run);
  ++size;
}

std::optional<std::string> FairQueue::Pop() {
  if (order.empty()) return std::nullopt;
  const PlayerId player = order.begin()->second;
  order.erase(order.begin());
  Waiting& waiting = players[player];
  std::string run = std::move(waiting.runs.front().second);
  waiting.runs.pop_front();
  --size;
  waiting.lastTurn = ++turns;
  // A player with nothing waiting keeps the turn it had: uploading again just after each turn
  // must not make it a newcomer, first in line.
  if (!waiting.runs.empty()) order.emplace(Key{waiting.lastTurn, waiting.runs.front().first, player}, player);
  return run;
}

}  // namespace mtserver
