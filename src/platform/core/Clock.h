// Game time. It only moves when the loop advances it: fixed 1/60 s frames in
// headless runs, measured frames in a window.
#pragma once

#include <cstdint>

namespace eng {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;

  void Advance(float deltaSeconds) {
    m_DeltaTime = deltaSeconds;
    m_Time += deltaSeconds;
    ++m_FrameCount;
  }
  void Reset() { *this = Clock(); }

  // Seconds since start-up, at the current frame.
  double Time() const { return m_Time; }
  // Length of the current frame in seconds.
  float DeltaTime() const { return m_DeltaTime; }
  // Number of frames advanced so far; the first frame is 1.
  uint64_t FrameCount() const { return m_FrameCount; }
  float FixedDeltaTime() const { return kFixedStep; }

 private:
  double m_Time = 0.0;
  float m_DeltaTime = 0.0f;
  uint64_t m_FrameCount = 0;
};

}  // namespace eng
