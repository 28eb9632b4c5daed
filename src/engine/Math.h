/*
 * Does vector, quaternion and colour arithmetic on plain values, with no shared state. Angles are
 * passed and returned in degrees and become radians only around the trigonometric calls. Rotating,
 * inverting and interpolating expect quaternions of unit length; Normalized restores that length
 * when rounding in long chains of products has worn it away.
 */
#pragma once
// Small value types for positions, rotations and colours. Rotations follow the
// usual right-handed matrices with angles in degrees; a rotation of -90 degrees
// about the vertical (y) axis turns local +x into world +z.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  [[nodiscard]] constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
  [[nodiscard]] Vec3 Normalized() const {
    const float len = Length();
    // A vector too short to have a direction becomes zero instead of being divided by almost
    // nothing. LookRotation relies on this to detect unusable input.
    return len > 1e-9f ? *this / len : Vec3{};
  }
  [[nodiscard]] static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: x cross y gives +z, y cross x gives -z.
  [[nodiscard]] static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  [[nodiscard]] static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  [[nodiscard]] static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// Unit quaternion (x, y, z, w).
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // Compares components exactly, so q and -q differ here although they are the same rotation;
  // AngleBetween gives about 0 for them.
  constexpr bool operator==(const Quat&) const = default;

  [[nodiscard]] static Quat AngleAxis(float degrees, Vec3 axis) {
    const Vec3 a = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    // A quaternion holds half the angle: 90 degrees about y becomes (0, 0.7071, 0, 0.7071).
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
  }
  // Applied in the order z, then x, then y (roll, pitch, yaw), as designers expect.
  [[nodiscard]] static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // In a product the right factor acts first, so the z rotation stands last.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
  }
  [[nodiscard]] static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vec3 operator*(Vec3 v) const {
    // v' = q v q^-1, expanded.
    const Vec3 u{x, y, z};
    // For -90 degrees about y and v = (1, 0, 0), t is (0, 0, 1.4142); t * w adds (0, 0, 1) and the
    // last cross product adds (-1, 0, 0), which leaves (0, 0, 1).
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  // This conjugate equals the inverse only at unit length, which saves dividing by the squared
  // length.
  [[nodiscard]] constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Quat Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    return len > 1e-9f ? Quat{x / len, y / len, z / len, w / len} : Quat{};
  }
  // Heading about the vertical axis in degrees, for objects that only turn about y.
  [[nodiscard]] float YawDegrees() const {
    // Turns +z and measures where it lands, so 90 degrees about y sends it to +x and atan2(1, 0)
    // gives 90. Results lie between -180 and 180.
    const Vec3 f = *this * Vec3{0, 0, 1};
    return std::atan2(f.x, f.z) * kRadToDeg;
  }
  [[nodiscard]] static float AngleBetween(Quat a, Quat b) {
    // Dropping the sign makes q and -q count as one rotation, so the answer is at most 180
    // degrees. The cap at 1 below keeps a rounding excess from turning acos into NaN.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, d)) * kRadToDeg;
  }
  [[nodiscard]] static Quat Slerp(Quat a, Quat b, float t);
  // A rotation whose +z axis points along `forward` with +y as close to `up` as possible.
  [[nodiscard]] static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
};

inline Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A negative dot product means the long way round; negating b keeps the same rotation and takes
  // the shorter arc.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For rotations less than about 3.6 degrees apart, the sine divided by below nears zero, so a
  // straight blend brought back to unit length stands in.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  // The weights run from (1, 0) at t = 0 to (0, 1) at t = 1. For rotations 90 degrees apart, theta
  // is 45 degrees and both weights are 0.5412 halfway.
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  // Normalized yields length 1 or 0, so 0.5 tells them apart despite rounding. Without a direction
  // the result is the identity.
  if (f.Length() < 0.5f) return {};
  Vec3 r = Vec3::Cross(up, f).Normalized();
  // With forward along up the cross product vanishes and gives no sideways axis; looking straight
  // up with the default up uses +x.
  if (r.Length() < 0.5f) r = {1, 0, 0};
  const Vec3 u = Vec3::Cross(f, r);
  // Rotation matrix columns r, u, f to quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is well away from zero. A half turn,
  // forward (0, 0, -1), has trace -1 and takes the m11 branch: s is 4 and q is (0, 1, 0, 0).
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr bool operator==(const Color&) const = default;
  [[nodiscard]] static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  // Bits above the lowest 24 are ignored, and alpha comes separately: 0xFF8000 gives 1, 0.502 and
  // 0.
  [[nodiscard]] static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
  }
};

[[nodiscard]] inline constexpr float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not limited, so Lerp(10, 20, 1.5) gives 25; pass it through Clamp01 first to stay between
// the ends.
[[nodiscard]] inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
