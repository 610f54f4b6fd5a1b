// The tween library as game code sees it: factories that animate one value of a
// component, sequences that place them on a timeline, and the handles that
// control them. docs/tweens.md explains the rules with examples.
//
//   tween::AnchorPosY(rect, -80, 0.5f).SetEase(Ease::OutBounce).OnComplete([this] { ... });
//   auto seq = tween::Sequence(engine);
//   seq.Append(tween::Fade(image, 1, 0.1f)).AppendInterval(1).AppendCallback([this] { Close(); });
//
// Sections: handles (Tween, Sequence) · factories · per-target operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TextTyping.h"
#include "platform/tween/TweenPaths.h"

namespace eng {

class Component;
class Engine;
class Graphic;
class Image;
class RectTransform;
class Text;
class TweenManager;
struct TweenLink;
struct TweenRecord;

// Restart: every pass runs from the start value again. Yoyo: every second pass
// runs backwards.
enum class LoopType { Restart, Yoyo };

// Shortest: each Euler angle turns the short way to its target (the target is
// where it ends). Beyond360: the angles run literally from the start to the
// target, so -360 is one full clockwise turn. AddLocal: the angles are added to
// the rotation the node has when the tween starts.
enum class RotateMode { Shortest, Beyond360, AddLocal };

struct TextTypingOptions {
  bool richText = true;
  ScrambleMode scramble = ScrambleMode::None;
  std::string scrambleChars;  // The pool for ScrambleMode::Custom (UTF-8).
};

using TweenCallback = std::function<void()>;

// ---------------------------------------------------------------------------
// Handles. A handle names a tween by id; once the tween is gone (killed, done
// and auto-killed, or its target destroyed) every call on it does nothing and
// every query answers "not active", so game code may keep handles in fields.
// Options and callbacks return the handle for chaining.

template <class Self>
class TweenControls {
 public:
  // Options. Set them while building; they apply from the next pass or restart.
  Self& SetEase(Ease ease);
  // Waits this long before the first pass only (again after Restart or Rewind).
  Self& SetDelay(float seconds);
  // Number of passes, -1 for ever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // False keeps the tween after it completes so it can be restarted.
  Self& SetAutoKill(bool autoKill);
  // Rounds the written values to whole units (on a sequence: every tween in it,
  // so a jump can snap).
  Self& SetSnapping(bool snapping);

  // Callbacks: OnStart when the first pass begins after the delay (again after
  // a restart), OnLoop at the end of every pass, OnComplete once at the end.
  // Setting one replaces the previous one; nullptr removes it.
  Self& OnStart(TweenCallback callback);
  Self& OnLoop(TweenCallback callback);
  Self& OnComplete(TweenCallback callback);
  // Removes the completion callback and hands it back (to re-attach it later).
  TweenCallback TakeOnComplete();

  // Control. Complete jumps to the end and fires the completion (and on a
  // sequence the inner callbacks not reached yet, in order); Kill stops the
  // tween where it is and fires nothing. Restart plays from the beginning and
  // Rewind goes back to it and pauses; both put the targets back to their start
  // values and wait out the delay again.
  Self& Pause();
  Self& Play();
  Self& Restart();
  Self& Rewind();
  Self& Complete();
  void Kill();

  bool IsActive() const;    // Not killed.
  bool IsPlaying() const;   // Active, not paused, not complete.
  bool IsComplete() const;  // Active and at its end.
  // One pass, in seconds, without the delay.
  float Duration() const;

  uint64_t Id() const { return m_Id; }
  explicit operator bool() const { return IsActive(); }

 protected:
  TweenControls() = default;
  TweenControls(std::shared_ptr<TweenLink> link, uint64_t id) : m_Link(std::move(link)), m_Id(id) {}
  TweenManager* Manager() const;
  TweenRecord* Record() const;
  Self& Me() { return static_cast<Self&>(*this); }

  std::shared_ptr<TweenLink> m_Link;
  uint64_t m_Id = 0;

  template <class>
  friend class TweenControls;
  friend class TweenManager;
};

class Sequence;

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  Tween(const Sequence& sequence);  // NOLINT(google-explicit-constructor): a sequence is a tween.

 private:
  friend class TweenManager;
  friend class Sequence;
  Tween(std::shared_ptr<TweenLink> link, uint64_t id) : TweenControls(std::move(link), id) {}
};

// A timeline of tweens, pauses and callbacks. Tweens placed in a sequence are run
// by it: control the sequence, not them. Build a sequence before it starts (the
// first update after it is made); callbacks can also be added later.
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  // At `seconds` from the sequence's start (0 runs it alongside the first step).
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float seconds, TweenCallback callback);
  // Ties the sequence to a component: it dies silently with it, and the
  // per-target operations on that component reach it.
  Sequence& SetTarget(Component& target);

 private:
  friend class Tween;
  friend class TweenManager;
  Sequence(std::shared_ptr<TweenLink> link, uint64_t id) : TweenControls(std::move(link), id) {}
};

// ---------------------------------------------------------------------------
// Factories. Each tween runs from the value its target has when the tween
// starts (after its delay) to the given end, over `duration` seconds, with the
// default ease; it is keyed by the component it changes.
namespace tween {

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);
// The rectangle's sizeDelta.
Tween Size(RectTransform& rect, Vec2 end, float duration);
Tween Scale(RectTransform& rect, Vec3 end, float duration);
Tween Scale(RectTransform& rect, float end, float duration);
Tween Rotate(RectTransform& rect, Vec3 eulerDegrees, float duration,
             RotateMode mode = RotateMode::Shortest);
// Moves the pivot to a world position; the second form reads the destination's
// world position when the move starts.
Tween WorldMove(RectTransform& rect, Vec3 end, float duration);
Tween WorldMove(RectTransform& rect, const RectTransform& destination, float duration);

// Colour (RGBA) and alpha of an image or a label; an image's fill amount.
Tween Tint(Graphic& graphic, Color end, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fill(Image& image, float amount, float duration);

// Types `text` into the label over `duration` seconds (see TextTyping.h).
Tween TypeText(Text& label, std::string text, float duration, TextTypingOptions options = {});

// Jumps are sequences, so they take inserted callbacks; linear by default.
Sequence Jump(RectTransform& rect, Vec2 end, float power, int jumps, float duration);
// A jump that lands where the rectangle stands when the jump starts.
Sequence JumpInPlace(RectTransform& rect, float power, int jumps, float duration);

// Shakes end exactly where they started; linear by default.
Tween ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength, ShakeOptions options = {});
Tween ShakeAnchorPos(RectTransform& rect, float duration, float strength,
                     ShakeOptions options = {});
Tween ShakeRotation(RectTransform& rect, float duration, Vec3 strength, ShakeOptions options = {});

// An empty sequence; linear by default.
eng::Sequence Sequence(Engine& engine);

// Any field of a component (a widget's own value): `field` must live inside
// `owner`, which keys the tween and ends it when destroyed.
Tween To(Component& owner, float& field, float end, float duration);
Tween To(Component& owner, Vec2& field, Vec2 end, float duration);
Tween To(Component& owner, Vec3& field, Vec3 end, float duration);
Tween To(Component& owner, Color& field, Color end, float duration);
Tween TypeTextInto(Component& owner, std::string& field, std::string text, float duration,
                   TextTypingOptions options = {});

// ---------------------------------------------------------------------------
// Per-target operations: every tween keyed by exactly this component (not by
// other components of its node), playing or paused. Each returns how many
// tweens it reached. CompleteAll leaves complete tweens alone and does not reach
// tweens that callbacks create while it runs.
int CompleteAll(const Component& target);
int KillAll(const Component& target);
int PauseAll(const Component& target);
int PlayAll(const Component& target);
int RestartAll(const Component& target);
int RewindAll(const Component& target);

}  // namespace tween

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace eng
