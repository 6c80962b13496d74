#pragma once

namespace mergetide {

/// The game's sound effects, as SoundManager::SfxPlay takes them.
enum class Sfx { LevelUp = 0, NextFruits = 1, Confirm = 2, Cancel = 3, GameStart = 4, GameEnd = 5, Splash = 6, Tap = 7 };

/// The effect's name as the trace writes it ("LevelUp", ...), or "Unknown".
const char* SfxName(Sfx effect);

}  // namespace mergetide
