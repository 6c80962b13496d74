#pragma once

namespace mergetide {

/// The class of screen the game lays itself out for.
enum class DeviceType { phone = 0, smallPhone = 1, tablet = 2 };

}  // namespace mergetide
