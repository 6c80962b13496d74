#include "ContractionProbe.h"

namespace mt {

float ContractionProbe(float a, float b, float c) { return a * b + c; }

}  // namespace mt
