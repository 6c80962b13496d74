#pragma once

namespace mergetide {

/// Where the version check stands.
enum class VersionState { Wating = 0, NoInternet = 1, LowerVersion = 2, OK = 3 };

}  // namespace mergetide
