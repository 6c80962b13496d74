#pragma once

namespace mt {

/// Which backend the audio system should use.
enum class AudioBackendKind {
  /// Silent: playback advances with time, nothing is heard (headless runs, tests).
  Null,
  /// OpenAL Soft on the default (or a named) device; falls back to Null when none opens.
  OpenAL,
};

}  // namespace mt
