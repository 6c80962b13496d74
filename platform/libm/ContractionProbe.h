#pragma once

namespace mt {

/// a * b + c as the code around it is compiled: rounded twice (the product, then the sum)
/// where floating-point contraction is off, once where the compiler fused it into one
/// multiply-add. Compiled into Box2D with Box2D's flags, it shows how Box2D's math is built.
float ContractionProbe(float a, float b, float c);

}  // namespace mt
