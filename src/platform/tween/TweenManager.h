// Runs every live tween once per frame (phase 7 of Engine::Frame) and answers
// the handles. Game code uses Tween.h; this is the engine-facing runner.
//
// Records live in fixed chunks that never move, so a callback may create, kill
// or complete tweens while the runner is in the middle of one: a killed record
// is only recycled at the end of Update, and every step re-checks that its
// tween is still the one it was (generation) and was not restarted, completed
// or rewound meanwhile (epoch).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/TweenRecord.h"

namespace eng {

class Engine;

// Shared with the handles; cleared when the manager goes, so a handle that
// outlives the engine does nothing.
struct TweenLink {
  TweenManager* manager = nullptr;
};

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every playing tween by `deltaSeconds` of game time. Tweens made by
  // callbacks during the update first run in the next one.
  void Update(float deltaSeconds);
  // Kills every tween without callbacks (used when the game restarts).
  void KillAllSilently();
  // Live top-level tweens and sequences (those inside sequences not counted).
  size_t ActiveCount() const;

  // Building (used by the factories and handles).
  Tween NewTween(TweenKind kind, Component* target, void* field, float duration);
  Sequence NewSequence();
  TweenRecord* Find(uint64_t id);
  const TweenRecord* Find(uint64_t id) const;
  void AddToSequence(uint64_t sequenceId, uint64_t childId, double time, bool append);
  void AddCallback(uint64_t sequenceId, TweenCallback callback, double time, bool append);
  void AddInterval(uint64_t sequenceId, double seconds);
  // On a sequence, reaches every tween placed in it.
  void SetSnapping(uint64_t id, bool snapping);
  // One pass of a tween or sequence (a sequence's length as it stands now).
  double PassLength(const TweenRecord& record) const;

  // Control by id (top-level tweens only).
  void Complete(uint64_t id);
  void Kill(uint64_t id);
  void Pause(uint64_t id);
  void Play(uint64_t id);
  void Restart(uint64_t id, bool play);

  // Per-target operations (see tween::CompleteAll and the others).
  enum class TargetOp { Complete, Kill, Pause, Play, Restart, Rewind };
  int ForTarget(const Component& target, TargetOp op);

 private:
  struct Guard {
    uint32_t root = kNoTween;
    uint32_t generation = 0;
    uint32_t epoch = 0;
  };
  struct Step {
    Guard guard;
    bool fire = true;  // False while rewinding or seeking back: no callbacks.
  };
  using CallbackSlot = TweenCallback TweenRecord::*;

  static constexpr uint32_t kChunkSize = 1024;

  TweenRecord& At(uint32_t index) { return m_Chunks[index / kChunkSize][index % kChunkSize]; }
  const TweenRecord& At(uint32_t index) const {
    return m_Chunks[index / kChunkSize][index % kChunkSize];
  }
  uint32_t Allocate();
  static uint64_t MakeId(uint32_t index, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | index;
  }
  uint64_t IdOf(uint32_t index) const { return MakeId(index, At(index).generation); }
  // The index of a live record, or kNoTween.
  uint32_t IndexOf(uint64_t id) const;
  // Logs and answers false when `id` names a tween inside a sequence.
  bool IsControllable(uint32_t index, const char* operation) const;

  Guard GuardOf(uint32_t index) const;
  bool Valid(const Guard& guard) const;
  bool TargetsAlive(uint32_t index) const;

  // The timeline: delay, then passes; `remaining` is what the caller has left.
  bool Advance(uint32_t index, double& remaining, const Step& step);
  bool Begin(uint32_t index, const Step& step);
  bool Finish(uint32_t index, const Step& step);
  bool NextPass(uint32_t index, const Step& step);
  bool Fire(uint32_t index, CallbackSlot slot, const Step& step);

  // Values.
  void Capture(uint32_t index);
  void CaptureSequence(uint32_t index);
  bool Render(uint32_t index, const Step& step);
  bool Apply(uint32_t index, double t, const Step& step);
  void ApplyText(TweenRecord& record, float eased, double t);
  bool RestoreStart(uint32_t index, const Step& step);
  void ResetTimeline(TweenRecord& record);

  // Sequences.
  bool SeekContent(uint32_t index, double time, const Step& step);
  bool SeekChild(uint32_t index, double time, const Step& step);
  double ChildSpan(const TweenRecord& child) const;
  bool IsAncestor(uint32_t maybeAncestor, uint32_t index) const;
  void SnapAll(uint32_t index, bool snapping);

  void CompleteNow(uint32_t index);
  void RestartNow(uint32_t index, bool play);
  void KillRecord(uint32_t index);
  void ReleaseDead();

  Engine& m_Engine;
  std::shared_ptr<TweenLink> m_Link;
  std::vector<std::unique_ptr<TweenRecord[]>> m_Chunks;
  std::vector<uint32_t> m_Free;
  std::vector<uint32_t> m_Dead;      // Killed, recycled at the end of Update.
  std::vector<uint32_t> m_TopLevel;  // In creation order.
  size_t m_ActiveCount = 0;
};

}  // namespace eng
