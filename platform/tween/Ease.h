#pragma once

namespace mt {

/// Easing curves for tweens: the usual Penner curves. Each maps 0 to 0 and 1 to 1;
/// Back and Elastic overshoot in between.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The eased progress for raw progress `t`; t is clamped to 0..1 and the ends are exact.
float EaseValue(Ease ease, float t);

}  // namespace mt
