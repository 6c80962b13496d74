/*
 * Sums the time steps of the frames from index `leadIn` to the end.
 */
#include "app/replay/Replay.h"

namespace mergetide {

double Replay::PlayedSeconds() const {
  double total = 0;
  for (std::size_t i = static_cast<std::size_t>(leadIn); i < frames.size(); ++i) total += frames[i].seconds;
  return total;
}

}  // namespace mergetide
