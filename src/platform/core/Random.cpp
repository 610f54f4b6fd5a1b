/*
 * Produces repeatable pseudo-random numbers. Seed fixes both the state and the increment, and each
 * helper draws at most one number from NextU32, so the order of calls decides the results.
 */
#include "platform/core/Random.h"

namespace eng {

// PCG32 (O'Neill): small, fast and statistically sound.
void Random::Seed(uint64_t seed) {
  m_State = 0;
  // The lowest bit is forced to 1 because the generator reaches its full period only with an odd
  // increment.
  m_Inc = (seed << 1u) | 1u;
  NextU32();
  m_State += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = m_State;
  m_State = old * 6364136223846793005ULL + m_Inc;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a left shift of 32 into 0 when rot is 0; shifting by the full width is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Next01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
  // Dividing by 2^24 - 1 rather than 2^24 lets t reach 1, so max itself can come out.
  float t = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

int Random::RangeInt(int min, int maxExclusive) {
  // An empty range draws nothing and leaves the sequence where it was.
  if (maxExclusive <= min) return min;
  auto span = static_cast<uint32_t>(maxExclusive - min);
  return min + static_cast<int>(NextU32() % span);
}

Random& GetRandom() {
  static Random random;
  return random;
}

}  // namespace eng
