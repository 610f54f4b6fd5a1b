/*
 * Implements rectangle overlap, affine transforms in 3D and 2D, and small interpolation, clamping
 * and angle helpers. The 3D matrices act on column vectors with the translation in the last
 * column, so the right-hand factor of a product applies first. Both Inverse methods return false
 * for a map they treat as singular and then leave `out` untouched.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace eng {

Rect Rect::Intersect(const Rect& o) const {
  float minX = std::max(x, o.x);
  float minY = std::max(y, o.y);
  float maxX = std::min(XMax(), o.XMax());
  float maxY = std::min(YMax(), o.YMax());
  // Rectangles that are apart give zero size instead of a negative one: x spans 0 to 2 and 5 to 7
  // yield x 5 and width 0.
  if (maxX < minX || maxY < minY) return {minX, minY, 0.0f, 0.0f};
  return {minX, minY, maxX - minX, maxY - minY};
}

Affine3 Affine3::Translation(Vec3 t) {
  Affine3 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Affine3 Affine3::Scale(Vec3 s) {
  Affine3 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Affine3 Affine3::RotationEuler(Vec3 degrees) {
  const float cx = std::cos(degrees.x * kDegToRad), sx = std::sin(degrees.x * kDegToRad);
  const float cy = std::cos(degrees.y * kDegToRad), sy = std::sin(degrees.y * kDegToRad);
  const float cz = std::cos(degrees.z * kDegToRad), sz = std::sin(degrees.z * kDegToRad);
  // Only the entries that differ are set, here and in the other factories, which relies on a
  // default Affine3 being the identity.
  Affine3 rx, ry, rz;
  rx.m[1][1] = cx;
  rx.m[1][2] = -sx;
  rx.m[2][1] = sx;
  rx.m[2][2] = cx;
  ry.m[0][0] = cy;
  ry.m[0][2] = sy;
  ry.m[2][0] = -sy;
  ry.m[2][2] = cy;
  rz.m[0][0] = cz;
  rz.m[0][1] = -sz;
  rz.m[1][0] = sz;
  rz.m[1][1] = cz;
  // Read from the right: a point turns about z, then x, then y. Another order gives another
  // orientation.
  return ry * rx * rz;
}

Affine3 Affine3::TRS(Vec3 translation, Vec3 eulerDegrees, Vec3 scale) {
  // Scale is on the right, so it acts along the unrotated axes. Writing the last column directly
  // equals multiplying by a translation on the left.
  Affine3 r = RotationEuler(eulerDegrees) * Scale(scale);
  r.m[0][3] = translation.x;
  r.m[1][3] = translation.y;
  r.m[2][3] = translation.z;
  return r;
}

Affine3 Affine3::operator*(const Affine3& o) const {
  Affine3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The unstored bottom row counts as 0 0 0 1, so this matrix's own translation enters the
      // last column only.
      float sum = (j == 3) ? m[i][3] : 0.0f;
      for (int k = 0; k < 3; ++k) sum += m[i][k] * o.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

Vec3 Affine3::TransformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the fourth column: a direction or offset turns and scales but does not shift.
Vec3 Affine3::TransformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

bool Affine3::Inverse(Affine3& out) const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // This limit is absolute: a uniform scale of 0.00001 has determinant 1e-15 and is refused.
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  Affine3 r;
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[0][1] = (c * h - b * i) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  // Solving q = L * p + t for p gives L⁻¹ * q - L⁻¹ * t, hence the inverted linear part applied to
  // the translation, then negated.
  Vec3 t = r.TransformVector(Translation());
  r.m[0][3] = -t.x;
  r.m[1][3] = -t.y;
  r.m[2][3] = -t.z;
  out = r;
  return true;
}

bool Affine2::Inverse(Affine2& out) const {
  const float det = Determinant();
  // Relative to the map's size, so that a tiny but flat-on plane still inverts.
  const float norm = a * a + b * b + c * c + d * d;
  // Written as a negated comparison so that a NaN determinant fails too; an all-zero map fails as
  // 0 > 0 is false.
  if (!(std::fabs(det) > 1e-6f * norm)) return false;
  const float inv = 1.0f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // `out` must be a different object, because its fields are written while this map's are still
  // being read.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

// `t` is not clamped: from 0 to 10, a `t` of 1.5 gives 15.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// The upper bound is applied last, so `hi` wins if `lo` is greater.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float WrapAngle(float degrees) {
  // fmod keeps the sign and stays within 360 either way, so one correction reaches (-180, 180]:
  // 270 becomes -90 and -180 becomes 180.
  float r = std::fmod(degrees, 360.0f);
  if (r <= -180.0f) r += 360.0f;
  if (r > 180.0f) r -= 360.0f;
  return r;
}

// From 350 to 10 the difference of -340 wraps to 20, the short way round.
float DeltaAngle(float from, float to) { return WrapAngle(to - from); }

bool NearlyEqual(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace eng
