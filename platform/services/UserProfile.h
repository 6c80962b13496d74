#pragma once

#include <string>

namespace mt {

/// A player of the online service, as score rows refer to them.
struct UserProfile {
  std::string id;
  std::string userName;
};

}  // namespace mt
