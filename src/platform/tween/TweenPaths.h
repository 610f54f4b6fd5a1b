// The shapes behind jumps and shakes, as pure functions of progress.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Random;

// How a shake swings. Vibrato is the number of swings per second; randomness
// (0..180 degrees) is how far each swing may turn away from the exact opposite
// of the one before (0 swings back and forth on one line). On a single axis a
// turned swing is that swing seen along the axis, so it is shorter by the
// cosine of the angle. Snapping rounds the shaken value to whole units; with
// fade-out the swings shrink evenly to nothing.
struct ShakeOptions {
  int vibrato = 10;
  float randomness = 90.0f;
  bool snapping = false;
  bool fadeOut = true;
};

// Fills `swings` with the offsets a shake passes through, in order; the path
// starts and ends at zero offset. The axes whose strength is 0 never move.
void BuildShakePath(Vec3 strength, float duration, const ShakeOptions& options, Random& random,
                    std::vector<Vec3>& swings);
// The offset at progress t in [0, 1]: straight lines from zero through each swing
// and back to zero, each the same length of time.
Vec3 SampleShake(const std::vector<Vec3>& swings, float t);

// A point of a jump from `from` to `to` at progress t in [0, 1]: the straight
// path plus `jumps` parabolic arcs whose apex lies `power` above it (Y up).
Vec2 JumpPoint(Vec2 from, Vec2 to, float power, int jumps, float t);

}  // namespace eng
