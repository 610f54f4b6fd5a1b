/*
 * Works out which part of the unit square a fill amount uncovers. FillPolygon turns straight fills
 * into a box and radial ones into a wedge about a pivot. AddWedge lists the pivot, the point where
 * the starting ray leaves the square, the square's corners that the sweep passes, and the final
 * exit point, so triangles fanned from the first point cover the visible part.
 */
#include "platform/backend/sdl/FillGeometry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace eng::sdl {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kEpsilon = 1e-5f;

void AddBox(float x0, float y0, float x1, float y1, std::vector<Vec2>& fan) {
  fan.push_back({x0, y0});
  fan.push_back({x1, y0});
  fan.push_back({x1, y1});
  fan.push_back({x0, y1});
}

// Where a ray from `from` (inside or on the unit square) leaves the square.
Vec2 Exit(Vec2 from, float angle) {
  const Vec2 dir{std::cos(angle), std::sin(angle)};
  float t = std::numeric_limits<float>::max();
  const auto consider = [&t](float candidate) {
    // A hit at distance 0 is the edge the pivot itself lies on, so it is ignored: from (0.5, 0)
    // straight up, t becomes 1 and the exit is (0.5, 1).
    if (candidate > kEpsilon && candidate < t) t = candidate;
  };
  if (dir.x > 0.0f) consider((1.0f - from.x) / dir.x);
  if (dir.x < 0.0f) consider(-from.x / dir.x);
  if (dir.y > 0.0f) consider((1.0f - from.y) / dir.y);
  if (dir.y < 0.0f) consider(-from.y / dir.y);
  if (t == std::numeric_limits<float>::max()) return from;
  return {Clamp01(from.x + dir.x * t), Clamp01(from.y + dir.y * t)};
}

// How far along the sweep (in radians, 0..2π) the direction `angle` lies.
float SweepOffset(float angle, float start, float sign) {
  // A clockwise sweep negates the difference: from a start of -π/2, the direction 3π/4 lies at
  // 5π/4 counter-clockwise and at 3π/4 clockwise.
  float t = sign * (angle - start);
  t = std::fmod(t, kTwoPi);
  if (t < 0.0f) t += kTwoPi;
  return t;
}

struct Corner {
  float offset;
  Vec2 point;
};

void AddWedge(Vec2 center, float start, float sweep, bool clockwise, std::vector<Vec2>& fan) {
  const float sign = clockwise ? -1.0f : 1.0f;
  fan.push_back(center);
  fan.push_back(Exit(center, start));
  Corner inside[4];
  int count = 0;
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Vec2& corner : corners) {
    const Vec2 d = corner - center;
    if (d.Length() < kEpsilon) continue;
    const float offset = SweepOffset(std::atan2(d.y, d.x), start, sign);
    // Corners on either end ray are left out, since Exit already adds that point.
    if (offset > kEpsilon && offset < sweep - kEpsilon) inside[count++] = {offset, corner};
  }
  // At most four corners: insertion sort along the sweep.
  for (int i = 1; i < count; ++i) {
    for (int j = i; j > 0 && inside[j].offset < inside[j - 1].offset; --j) {
      std::swap(inside[j], inside[j - 1]);
    }
  }
  for (int i = 0; i < count; ++i) fan.push_back(inside[i].point);
  fan.push_back(Exit(center, start + sign * sweep));
}

}  // namespace

void FillPolygon(FillMethod method, float amount, int origin, bool clockwise,
                 std::vector<Vec2>& fan) {
  fan.clear();
  const float a = Clamp01(amount);
  if (a <= 0.0f) return;
  // Folds any origin, negative too, into 0..3: -1 becomes 3.
  const int o = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::Horizontal:
      if (o % 2 == 0)
        AddBox(0, 0, a, 1, fan);
      else
        AddBox(1 - a, 0, 1, 1, fan);
      return;
    case FillMethod::Vertical:
      if (o % 2 == 0)
        AddBox(0, 0, 1, a, fan);
      else
        AddBox(0, 1 - a, 1, 1, fan);
      return;
    case FillMethod::Radial360: {
      // A full turn would start and end on the same ray; a plain box also lets the caller draw a
      // rectangle.
      if (a >= 1.0f) return AddBox(0, 0, 1, 1, fan);
      // Bottom, right, top, left: the direction the sweep starts from.
      const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
      return AddWedge({0.5f, 0.5f}, starts[o], a * kTwoPi, clockwise, fan);
    }
    case FillMethod::Radial180: {
      const Vec2 centers[4] = {{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
      const float inward[4] = {0.5f * kPi, kPi, -0.5f * kPi, 0.0f};
      // Starts a quarter turn to the side, so the half turn stays within the square: clockwise
      // from the bottom edge it runs from π, left, to 0, right.
      const float start = inward[o] + (clockwise ? 0.5f : -0.5f) * kPi;
      return AddWedge(centers[o], start, a * kPi, clockwise, fan);
    }
    case FillMethod::Radial90: {
      const Vec2 centers[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      const float inward[4] = {0.25f * kPi, 0.75f * kPi, -0.75f * kPi, -0.25f * kPi};
      const float start = inward[o] + (clockwise ? 0.25f : -0.25f) * kPi;
      return AddWedge(centers[o], start, a * 0.5f * kPi, clockwise, fan);
    }
  }
}

}  // namespace eng::sdl
