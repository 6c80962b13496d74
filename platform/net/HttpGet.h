#pragma once

#include <string>

#include "core/Routine.h"
#include "net/HttpOptions.h"
#include "net/HttpResult.h"

namespace mt {

/// Inside a routine: `co_await HttpGet(url, result);` sends a GET through the application's
/// HttpClient and resumes once `result` holds the answer. Stopping the routine meanwhile is
/// safe (the answer is then dropped).
Routine HttpGet(std::string url, HttpResult& result, HttpOptions options = {});

}  // namespace mt
