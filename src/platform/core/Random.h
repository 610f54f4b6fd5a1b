// The seeded random source. Its own generator and formulas (not <random>'s
// distributions) keep every run of a script identical on every standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Uniform in [0, 1).
  float Next01();
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform integer in [min, maxExclusive); min when the range is empty.
  int RangeInt(int min, int maxExclusive);

 private:
  uint64_t m_State = 0;
  uint64_t m_Inc = 0;
};

// The game's shared random source; the run's seed is set by the app.
Random& GetRandom();

}  // namespace eng
