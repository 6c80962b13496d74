#pragma once

namespace mergetide {

/// How long a toast message stays up.
enum class ToastLength { Short = 0, Long = 1 };

}  // namespace mergetide
