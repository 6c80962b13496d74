/*
 * Maps each effect to the fixed text that SoundManager writes into its trace events.
 */
#include "sound/Sfx.h"

namespace mergetide {

const char* SfxName(Sfx effect) {
  switch (effect) {
    case Sfx::LevelUp: return "LevelUp";
    case Sfx::NextFruits: return "NextFruits";
    case Sfx::Confirm: return "Confirm";
    case Sfx::Cancel: return "Cancel";
    case Sfx::GameStart: return "GameStart";
    case Sfx::GameEnd: return "GameEnd";
    case Sfx::Splash: return "Splash";
    case Sfx::Tap: return "Tap";
  }
  // Reached only by a number cast to Sfx that matches no enumerator.
  return "Unknown";
}

}  // namespace mergetide
