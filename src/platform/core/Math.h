// Small value types of the engine: vectors, colours, rectangles and the affine
// transform that places a rectangle on the screen.
#pragma once

#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Linear RGBA, each channel 0..1; alpha is opacity.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {1, 1, 1, 0}; }
};

// Axis-aligned rectangle given by its lower-left corner and size (Y up).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Rect Intersect(const Rect& o) const;
  static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

// A 3-D affine transform (3x3 linear part and a translation). Rectangles live in
// planes and are seen through an orthographic camera, so projecting to 2-D only
// drops Z; nesting keeps full 3-D so that a child can undo its parent's tilt.
struct Affine3 {
  // m[row][col]; the translation is column 3.
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Affine3 Identity() { return {}; }
  static Affine3 Translation(Vec3 t);
  static Affine3 Scale(Vec3 s);
  // Euler angles in degrees, applied Z first, then X, then Y (R = Ry * Rx * Rz).
  static Affine3 RotationEuler(Vec3 degrees);
  static Affine3 TRS(Vec3 translation, Vec3 eulerDegrees, Vec3 scale);

  Affine3 operator*(const Affine3& o) const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformVector(Vec3 v) const;
  Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
  // Inverse of the full 3-D map; false when it is singular.
  bool Inverse(Affine3& out) const;
};

// The 2-D affine map from a rectangle's local plane (z = 0) to the screen.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty

  static Affine2 FromPlane(const Affine3& t) {
    return {t.m[0][0], t.m[1][0], t.m[0][1], t.m[1][1], t.m[0][3], t.m[1][3]};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float Determinant() const { return a * d - b * c; }
  // False when the plane is seen edge-on (no point of the screen maps back).
  bool Inverse(Affine2& out) const;
};

float Lerp(float a, float b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(const Color& a, const Color& b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// Angle difference in (-180, 180], for shortest-way rotations.
float DeltaAngle(float from, float to);
// Wraps an angle into (-180, 180].
float WrapAngle(float degrees);
bool NearlyEqual(float a, float b, float tolerance);

}  // namespace eng
