#include "ContractionProbe.h"

// The tests compile this file again under other names and flags, to show the probe can tell.
#ifndef MERGETIDE_PROBE_NAME
#define MERGETIDE_PROBE_NAME ContractionProbe
#endif

namespace mt {

float MERGETIDE_PROBE_NAME(float a, float b, float c) { return a * b + c; }

}  // namespace mt
