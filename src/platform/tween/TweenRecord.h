// The runner's record of one tween or sequence. Internal to the tween library:
// game code holds Tween and Sequence handles, never records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace eng {

class Component;

// What a tween writes. The plain kinds interpolate 1 to 4 floats of a field.
enum class TweenKind : uint8_t { Values, Rotation, WorldPosition, Text, Jump, Shake, Sequence };

inline constexpr uint32_t kNoTween = 0xFFFFFFFFu;
// The sequence playhead before its first step: callbacks at time 0 lie after it.
inline constexpr double kBeforeStart = -1.0;

struct TweenTextState {
  TypingText target;
  TypingText start;
  ScramblePool pool;
  bool richText = true;
  bool scramble = false;
  int shown = -1;  // Characters revealed by the last write, to skip unchanged frames.
};

struct SequenceItem {
  double time = 0.0;
  uint32_t child = kNoTween;                // A placed tween, or
  std::unique_ptr<TweenCallback> callback;  // a callback (stable while it runs).
};

struct TweenSequenceState {
  std::vector<SequenceItem> items;  // Sorted by time; equal times keep their order.
  double length = 0.0;              // One pass, as built.
  double playhead = kBeforeStart;   // Where the content was last put.
  uint32_t version = 0;             // Bumped when items change (stops a seek in flight).
};

// Fields read every frame come first, so a running tween touches few cache lines.
struct TweenRecord {
  uint32_t generation = 1;
  bool alive = false;
  TweenKind kind = TweenKind::Values;
  uint8_t dims = 1;  // Floats written by Values and Rotation (1 to 4).
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  RotateMode rotateMode = RotateMode::Shortest;
  bool snapping = false;
  bool hasTarget = false;

  // Place: top level (run by the manager) or inside a sequence.
  bool nested = false;
  uint32_t parent = kNoTween;

  // Run state.
  bool playing = true;
  bool captured = false;  // Start values taken (once; restarts reuse them).
  bool begun = false;     // The delay is over and the first pass began.
  bool complete = false;
  bool reached = false;  // Inside a sequence: the playhead came to it.
  int loops = 1;
  int completedLoops = 0;
  uint32_t epoch = 0;  // Bumped by control calls: an update in flight stops.
  double delay = 0.0;
  double duration = 0.0;  // One pass; a sequence's is its built length.
  double delayElapsed = 0.0;
  double position = 0.0;   // Within the current pass.
  double localTime = 0.0;  // Delay and passes consumed (used inside sequences).

  // Target and values.
  Handle<Component> target;
  void* field = nullptr;
  float from[4] = {0, 0, 0, 0};  // Captured at start.
  float to[4] = {0, 0, 0, 0};    // Interpolation end (from + delta for rotations).
  float end[4] = {0, 0, 0, 0};   // As given.
  float power = 0.0f;
  int jumps = 1;
  bool inPlace = false;  // A jump that lands where it started.
  bool autoKill = true;
  Handle<Component> destination;  // WorldMove to a moving rectangle.
  ShakeOptions shakeOptions;

  std::unique_ptr<TweenTextState> text;
  std::unique_ptr<std::vector<Vec3>> shake;
  std::unique_ptr<TweenSequenceState> sequence;

  uint32_t callbackEdits = 0;  // Bumped whenever a callback is set or taken.
  TweenCallback onStart;
  TweenCallback onLoop;
  TweenCallback onComplete;
};

}  // namespace eng
