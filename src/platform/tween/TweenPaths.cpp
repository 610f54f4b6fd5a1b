/*
 * Turns a shake into a list of offsets once, using random draws, and afterwards samples that list
 * by progress with no randomness; a jump needs no list and is computed straight from its end
 * points. BuildShakePath packs the axes that have strength into the first slots, lets
 * SwingDirections produce one direction per swing in that packed space, and maps the slots back to
 * real axes while scaling. SampleShake adds the zero offset at both ends itself, so the list holds
 * swings only.
 */
#include "platform/tween/TweenPaths.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace eng {

namespace {

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Normalized(Vec3 v) {
  const float length = v.Length();
  // A vector too short to divide by becomes the X axis, so the result has unit length even for
  // zero input.
  return length > 1e-6f ? v * (1.0f / length) : Vec3{1.0f, 0.0f, 0.0f};
}

Vec3 RandomUnit(Random& random) {
  // Rejection sampling with a bounded number of tries keeps the draw count finite.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const Vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    const float length = v.Length();
    // Points outside the unit ball are thrown away because keeping the cube's corners would favour
    // the diagonals; points near the centre go too, since scaling them up magnifies rounding.
    if (length > 0.05f && length <= 1.0f) return v * (1.0f / length);
  }
  return {1.0f, 0.0f, 0.0f};
}

float Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void SetComponent(Vec3& v, int axis, float value) {
  if (axis == 0) v.x = value;
  if (axis == 1) v.y = value;
  if (axis == 2) v.z = value;
}

// Directions of successive swings in the space of the moving axes; each is
// about opposite to the one before, turned by up to `randomness` degrees.
class SwingDirections {
 public:
  SwingDirections(int axisCount, float randomness, Random& random)
      : m_AxisCount(axisCount), m_Randomness(randomness), m_Random(random) {}

  // The next direction: a unit vector whose first `axisCount` components are used.
  Vec3 Next() {
    m_Previous = m_First ? FirstDirection() : Turned();
    m_First = false;
    return m_Previous;
  }

 private:
  Vec3 FirstDirection() {
    if (m_AxisCount == 1) return {m_Random.Next01() < 0.5f ? -1.0f : 1.0f, 0.0f, 0.0f};
    if (m_AxisCount == 2) {
      const float angle = m_Random.Range(0.0f, 360.0f) * kDegToRad;
      return {std::cos(angle), std::sin(angle), 0.0f};
    }
    return RandomUnit(m_Random);
  }

  Vec3 Turned() {
    const float angle = m_Random.Range(-m_Randomness, m_Randomness) * kDegToRad;
    if (m_AxisCount == 1) {
      // The turned swing seen along the axis; only its sign carries to the next one.
      const float back = m_Previous.x >= 0.0f ? -1.0f : 1.0f;
      // With a previous swing of +1 and an angle of 60 degrees this gives -0.5, and the next swing
      // starts again from a full +1. Past 90 degrees the cosine is negative, so the swing stays on
      // the same side.
      return {back * std::cos(angle), 0.0f, 0.0f};
    }
    const Vec3 back = m_Previous * -1.0f;
    if (m_AxisCount == 2) {
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      // Normalizing again keeps rounding from building up, as each swing is derived from the one
      // before.
      return Normalized({back.x * c - back.y * s, back.x * s + back.y * c, 0.0f});
    }
    // The cross product gives an axis at a right angle to `back`, so the part of Rodrigues'
    // rotation that runs along the axis is zero and is left out.
    const Vec3 axis = Normalized(Cross(back, RandomUnit(m_Random)));
    return Normalized(back * std::cos(angle) + Cross(axis, back) * std::sin(angle));
  }

  int m_AxisCount;
  float m_Randomness;
  Random& m_Random;
  Vec3 m_Previous{};
  bool m_First = true;
};

}  // namespace

void BuildShakePath(Vec3 strength, float duration, const ShakeOptions& options, Random& random,
                    std::vector<Vec3>& swings) {
  swings.clear();
  int axes[3] = {0, 0, 0};
  int axisCount = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (Component(strength, axis) != 0.0f) axes[axisCount++] = axis;
  }
  // Vibrato 10 over 0.5 s gives 5 swings; over 0.04 s it rounds to 0 and is raised to 1, which
  // also keeps the fade-out division below from dividing by zero.
  const int count = std::max(
      1,
      static_cast<int>(std::lround(static_cast<float>(std::max(0, options.vibrato)) * duration)));
  if (axisCount == 0) {
    swings.assign(static_cast<size_t>(count), Vec3{});
    return;
  }
  const float randomness = Clamp(options.randomness, 0.0f, 180.0f);
  SwingDirections directions(axisCount, randomness, random);
  swings.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const Vec3 direction = directions.Next();
    // Four fading swings get 1, 0.75, 0.5 and 0.25 of the strength; the last step to zero is the
    // closing segment in SampleShake.
    const float amplitude =
        options.fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
    Vec3 offset{};
    for (int i = 0; i < axisCount; ++i) {
      const int axis = axes[i];
      // `i` is the packed slot and `axis` the real one: strength (0, 5, 3) packs to axes 1 and 2,
      // so direction.x drives y and direction.y drives z.
      SetComponent(offset, axis, Component(strength, axis) * Component(direction, i) * amplitude);
    }
    swings.push_back(offset);
  }
}

Vec3 SampleShake(const std::vector<Vec3>& swings, float t) {
  if (swings.empty() || t <= 0.0f || t >= 1.0f) return {};
  const size_t segments = swings.size() + 1;
  const float position = t * static_cast<float>(segments);
  // Four swings make five segments, so t = 0.5 gives position 2.5: halfway from swings[1] to
  // swings[2]. The cap covers a t just below 1 whose product rounds up to the segment count.
  const auto segment = std::min(static_cast<size_t>(position), segments - 1);
  const float local = position - static_cast<float>(segment);
  const Vec3 from = segment == 0 ? Vec3{} : swings[segment - 1];
  const Vec3 to = segment < swings.size() ? swings[segment] : Vec3{};
  return Lerp(from, to, local);
}

Vec2 JumpPoint(Vec2 from, Vec2 to, float power, int jumps, float t) {
  if (t <= 0.0f) return from;
  if (t >= 1.0f) return to;
  const int count = std::max(1, jumps);
  const float arcs = t * static_cast<float>(count);
  const float u = arcs - std::floor(arcs);
  Vec2 point = Lerp(from, to, t);
  // 4u(1 - u) is 0 at both ends of an arc and 1 in its middle: with 2 jumps, t = 0.25 gives u =
  // 0.5 and the full `power`.
  point.y += power * 4.0f * u * (1.0f - u);
  return point;
}

}  // namespace eng
