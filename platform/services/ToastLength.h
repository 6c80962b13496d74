#pragma once

namespace mt {

/// How long a toast stays: Short 2 s, Long 3.5 s.
enum class ToastLength { Short = 0, Long = 1 };

}  // namespace mt
