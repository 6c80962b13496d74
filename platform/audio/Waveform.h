#pragma once

namespace mt {

/// The shape of a synthesised tone.
enum class Waveform {
  Sine,
  Square,
  Triangle,
  Saw,
  /// White noise (the frequency is ignored); for hats, splashes and hisses.
  Noise,
};

}  // namespace mt
