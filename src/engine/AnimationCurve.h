#pragma once
// An editable curve mapping a float to a float: keyframes joined by cubic Hermite segments.
// Before the first key and after the last the curve holds the end values.

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  [[nodiscard]] float Evaluate(float time) const;
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }

  // Common shapes.
  [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  [[nodiscard]] static AnimationCurve Constant(float value);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
