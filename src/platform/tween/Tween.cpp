/*
 * Turns the calls game code makes on tween handles and factories into records owned by a
 * TweenManager. A handle holds only a shared link and an id, so each call looks the record up
 * again and does nothing when it is gone. Simple options are written straight into the record,
 * while playback and timeline changes go through the manager. Factories get the manager from the
 * target's engine, ask it for a new tween of some kind, then fill in the fields that kind needs;
 * the per-target operations at the end use the same route to the manager.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Graphic.h"
#include "platform/scene/RectTransform.h"
#include "platform/tween/TweenManager.h"

namespace eng {

// ---------------------------------------------------------------------------
// Handles

template <class Self>
TweenManager* TweenControls<Self>::Manager() const {
  // A default-constructed handle has no link, and a link can hold a null manager; callers see null
  // in both cases.
  return m_Link ? m_Link->manager : nullptr;
}

template <class Self>
TweenRecord* TweenControls<Self>::Record() const {
  TweenManager* manager = Manager();
  // Use the pointer within the current call only and do not keep it in a handle: the id is what
  // stays meaningful after the tween has gone.
  return manager != nullptr ? manager->Find(m_Id) : nullptr;
}

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
  if (TweenRecord* record = Record()) record->ease = ease;
  return Me();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
  TweenRecord* record = Record();
  if (record == nullptr) return Me();
  // The negated comparison also catches NaN, for which every ordered comparison is false; infinity
  // needs the separate test. A rejected delay becomes 0 and replaces any delay set before.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
    Log::Error("Tween: a delay must be zero or more seconds; it was " + std::to_string(seconds) +
               ", no delay is used");
    seconds = 0.0f;
  }
  record->delay = seconds;
  return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
  TweenRecord* record = Record();
  if (record == nullptr) return Me();
  // -1 passes this test, while 0 and -2 are logged and become 1.
  if (loops == 0 || loops < -1) {
    Log::Error("Tween: loops must be a count of 1 or more, or -1 for ever; it was " +
               std::to_string(loops) + ", the tween runs once");
    loops = 1;
  }
  // A pass of the sequence needs a finite length, which an endless inner tween could not give it.
  // The loop type is still stored below.
  if (loops < 0 && record->nested) {
    Log::Error("Tween: a tween inside a sequence cannot loop for ever; loop the sequence instead");
    loops = 1;
  }
  record->loops = loops;
  record->loopType = type;
  return Me();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
  if (TweenRecord* record = Record()) record->autoKill = autoKill;
  return Me();
}

template <class Self>
Self& TweenControls<Self>::SetSnapping(bool snapping) {
  // Unlike the easing or the loops, this goes through the manager, because on a sequence the
  // setting has to reach the tweens inside it and not just one record.
  if (TweenManager* manager = Manager()) manager->SetSnapping(m_Id, snapping);
  return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStart(TweenCallback callback) {
  if (TweenRecord* record = Record()) {
    record->onStart = std::move(callback);
    // Every method here that replaces or removes a callback raises callbackEdits, and a new one
    // must do the same so that the count reflects each change.
    ++record->callbackEdits;
  }
  return Me();
}

template <class Self>
Self& TweenControls<Self>::OnLoop(TweenCallback callback) {
  if (TweenRecord* record = Record()) {
    record->onLoop = std::move(callback);
    ++record->callbackEdits;
  }
  return Me();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(TweenCallback callback) {
  if (TweenRecord* record = Record()) {
    record->onComplete = std::move(callback);
    ++record->callbackEdits;
  }
  return Me();
}

template <class Self>
TweenCallback TweenControls<Self>::TakeOnComplete() {
  TweenRecord* record = Record();
  if (record == nullptr) return {};
  ++record->callbackEdits;
  TweenCallback callback = std::move(record->onComplete);
  // A moved-from std::function is left in an unspecified state, so it is cleared explicitly;
  // otherwise the record might still appear to hold a completion callback.
  record->onComplete = nullptr;
  return callback;
}

template <class Self>
Self& TweenControls<Self>::Pause() {
  if (TweenManager* manager = Manager()) manager->Pause(m_Id);
  return Me();
}

template <class Self>
Self& TweenControls<Self>::Play() {
  if (TweenManager* manager = Manager()) manager->Play(m_Id);
  return Me();
}

template <class Self>
Self& TweenControls<Self>::Restart() {
  // Restart and Rewind are the same manager operation; the flag says whether the tween plays
  // afterwards or stays paused.
  if (TweenManager* manager = Manager()) manager->Restart(m_Id, true);
  return Me();
}

template <class Self>
Self& TweenControls<Self>::Rewind() {
  if (TweenManager* manager = Manager()) manager->Restart(m_Id, false);
  return Me();
}

template <class Self>
Self& TweenControls<Self>::Complete() {
  if (TweenManager* manager = Manager()) manager->Complete(m_Id);
  return Me();
}

template <class Self>
void TweenControls<Self>::Kill() {
  if (TweenManager* manager = Manager()) manager->Kill(m_Id);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
  return Record() != nullptr;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
  const TweenRecord* record = Record();
  // A tween inside a sequence answers false even while its value is moving, because the sequence
  // runs it. Ask the sequence instead.
  return record != nullptr && !record->nested && record->playing && !record->complete;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
  const TweenRecord* record = Record();
  // Once a tween has completed and been auto-killed there is no record, so this is false; it can
  // only stay true for a tween kept with SetAutoKill(false).
  return record != nullptr && record->complete;
}

template <class Self>
float TweenControls<Self>::Duration() const {
  const TweenRecord* record = Record();
  // A record can only be found through a manager, so Manager() cannot be null in the first branch.
  return record != nullptr ? static_cast<float>(Manager()->PassLength(*record)) : 0.0f;
}

// The member templates are defined in this source file and the header declares both instantiations
// extern, so these two lines provide the code that other files link to. Member definitions must
// stay above them to be included.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// Copies the link and the id, so both handles control the same record; this is how a sequence can
// be appended to another sequence.
Tween::Tween(const Sequence& sequence) : TweenControls(sequence.m_Link, sequence.m_Id) {}

namespace {
bool SameManager(TweenManager* sequence, TweenManager* tween) {
  // An id has meaning only for the manager that issued it, so tweens from different engines must
  // not be mixed. An empty tween handle has no manager and is let through, so it is not reported
  // as belonging to another engine.
  if (sequence == nullptr || tween == nullptr || sequence == tween) return true;
  Log::Error("Sequence: the tween belongs to another engine; nothing added");
  return false;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  TweenManager* manager = Manager();
  if (manager == nullptr) return *this;
  if (!SameManager(manager, tween.Manager())) return *this;
  // The flag asks for the current end of the sequence; Insert passes false together with an
  // explicit time. The two callback methods follow the same pattern.
  manager->AddToSequence(m_Id, tween.Id(), 0.0, true);
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  TweenManager* manager = Manager();
  if (manager == nullptr) return *this;
  if (!SameManager(manager, tween.Manager())) return *this;
  manager->AddToSequence(m_Id, tween.Id(), seconds, false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenManager* manager = Manager()) manager->AddInterval(m_Id, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  if (TweenManager* manager = Manager()) manager->AddCallback(m_Id, std::move(callback), 0.0, true);
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
  if (TweenManager* manager = Manager()) {
    manager->AddCallback(m_Id, std::move(callback), seconds, false);
  }
  return *this;
}

Sequence& Sequence::SetTarget(Component& target) {
  TweenRecord* record = Record();
  if (record == nullptr) return *this;
  if (target.IsDestroyed()) {
    Log::Error("Sequence: SetTarget was given a destroyed component; the sequence keeps no target");
    return *this;
  }
  record->target = Handle<Component>(&target);
  // Kept apart from the handle so that a sequence whose target has since been destroyed can be
  // told from one that never had a target.
  record->hasTarget = true;
  return *this;
}

// ---------------------------------------------------------------------------
// Factories

namespace tween {

namespace {

// The manager of the target's engine, or null (logged) for a destroyed target.
TweenManager* ManagerOf(const Component& target) {
  // This has to come before GetEngine, which is only asked of a live component. On null the
  // factories return an empty handle, so chained calls on the result do nothing.
  if (target.IsDestroyed()) {
    Log::Error("Tween not made: its target is already destroyed");
    return nullptr;
  }
  return &target.GetEngine().Tweens();
}

TweenRecord* RecordOf(TweenManager& manager, const Tween& tween) {
  return manager.Find(tween.Id());
}

// The field's type is lost in the void pointer, so dims must equal the number of floats that start
// there: Fade points at color.a with 1, Tint at the whole colour with 4. The end array always has
// four entries, and the unused ones are passed as 0.
Tween Values(Component& owner, void* field, uint8_t dims, const float (&end)[4], float duration) {
  TweenManager* manager = ManagerOf(owner);
  if (manager == nullptr) return {};
  Tween tween = manager->NewTween(TweenKind::Values, &owner, field, duration);
  if (TweenRecord* record = RecordOf(*manager, tween)) {
    record->dims = dims;
    std::copy(end, end + 4, record->end);
  }
  return tween;
}

Tween ShakeOf(RectTransform& rect, void* field, uint8_t dims, float duration, Vec3 strength,
              const ShakeOptions& options) {
  TweenManager* manager = ManagerOf(rect);
  if (manager == nullptr) return {};
  if (options.vibrato < 1)
    Log::Error("Shake: vibrato must be at least 1 swing a second; it uses 1");
  Tween tween = manager->NewTween(TweenKind::Shake, &rect, field, duration);
  if (TweenRecord* record = RecordOf(*manager, tween)) {
    record->dims = dims;
    // For a shake, end holds the strength along each axis and not a destination.
    record->end[0] = strength.x;
    record->end[1] = strength.y;
    record->end[2] = strength.z;
    record->shakeOptions = options;
    // The options are copied first and the swing rate raised afterwards, so a vibrato of 0 or -3
    // is stored as 1 and later code can rely on at least one swing.
    record->shakeOptions.vibrato = std::max(1, options.vibrato);
    record->snapping = options.snapping;
    record->shake = std::make_unique<std::vector<Vec3>>();
  }
  return tween;
}

// The return type is written eng::Sequence because inside this namespace the plain name Sequence
// means the factory function.
eng::Sequence JumpOf(RectTransform& rect, Vec2 end, float power, int jumps, float duration,
                     bool inPlace) {
  TweenManager* manager = ManagerOf(rect);
  if (manager == nullptr) return {};
  if (jumps < 1) Log::Error("Jump: the number of jumps must be 1 or more; it jumps once");
  Tween arc = manager->NewTween(TweenKind::Jump, &rect, &rect.anchoredPosition, duration);
  TweenRecord* record = RecordOf(*manager, arc);
  if (record == nullptr) return {};
  record->end[0] = end.x;
  record->end[1] = end.y;
  record->power = power;
  // A count of 0 or less has been logged above and becomes a single jump.
  record->jumps = std::max(1, jumps);
  record->inPlace = inPlace;
  eng::Sequence sequence = manager->NewSequence();
  // The arc becomes a child of the new sequence, which is what the caller controls. SetTarget ties
  // that sequence to the rectangle, so KillAll(rect) and the other per-target operations reach the
  // whole jump.
  sequence.Append(arc).SetTarget(rect);
  return sequence;
}

}  // namespace

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration) {
  return Values(rect, &rect.anchoredPosition, 2, {end.x, end.y, 0, 0}, duration);
}

Tween AnchorPosX(RectTransform& rect, float end, float duration) {
  // Points at one coordinate, so a separate tween can drive y at the same time without either
  // writing the other's value.
  return Values(rect, &rect.anchoredPosition.x, 1, {end, 0, 0, 0}, duration);
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
  return Values(rect, &rect.anchoredPosition.y, 1, {end, 0, 0, 0}, duration);
}

Tween Size(RectTransform& rect, Vec2 end, float duration) {
  return Values(rect, &rect.sizeDelta, 2, {end.x, end.y, 0, 0}, duration);
}

Tween Scale(RectTransform& rect, Vec3 end, float duration) {
  return Values(rect, &rect.localScale, 3, {end.x, end.y, end.z, 0}, duration);
}

Tween Scale(RectTransform& rect, float end, float duration) {
  return Scale(rect, Vec3{end, end, end}, duration);
}

Tween Rotate(RectTransform& rect, Vec3 eulerDegrees, float duration, RotateMode mode) {
  TweenManager* manager = ManagerOf(rect);
  if (manager == nullptr) return {};
  Tween tween = manager->NewTween(TweenKind::Rotation, &rect, &rect.localEulerAngles, duration);
  if (TweenRecord* record = RecordOf(*manager, tween)) {
    record->dims = 3;
    record->end[0] = eulerDegrees.x;
    record->end[1] = eulerDegrees.y;
    record->end[2] = eulerDegrees.z;
    // The angles are stored as given, without wrapping. A target of -360 therefore remains
    // distinct from 0, which Beyond360 needs to make a full turn.
    record->rotateMode = mode;
  }
  return tween;
}

Tween WorldMove(RectTransform& rect, Vec3 end, float duration) {
  TweenManager* manager = ManagerOf(rect);
  if (manager == nullptr) return {};
  // A world position is not a plain field that floats could be written to, so the rectangle itself
  // is passed and the tween kind tells how to treat it.
  Tween tween = manager->NewTween(TweenKind::WorldPosition, &rect, &rect, duration);
  if (TweenRecord* record = RecordOf(*manager, tween)) {
    record->end[0] = end.x;
    record->end[1] = end.y;
    record->end[2] = end.z;
  }
  return tween;
}

Tween WorldMove(RectTransform& rect, const RectTransform& destination, float duration) {
  if (destination.IsDestroyed()) {
    Log::Error("WorldMove: the destination is already destroyed; no tween made");
    return {};
  }
  // The end is first filled with the destination's position at this moment; the handle stored
  // below is what allows it to be read again when the move starts.
  Tween tween = WorldMove(rect, destination.WorldPosition(), duration);
  TweenManager* manager = ManagerOf(rect);
  if (manager == nullptr) return tween;
  if (TweenRecord* record = RecordOf(*manager, tween)) {
    // Only read: the destination's position is taken when the move starts.
    record->destination = Handle<Component>(const_cast<RectTransform*>(&destination));
  }
  return tween;
}

Tween Tint(Graphic& graphic, Color end, float duration) {
  return Values(graphic, &graphic.color, 4, {end.r, end.g, end.b, end.a}, duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
  return Values(graphic, &graphic.color.a, 1, {alpha, 0, 0, 0}, duration);
}

Tween Fill(Image& image, float amount, float duration) {
  return Values(image, &image.fillAmount, 1, {amount, 0, 0, 0}, duration);
}

Tween TypeText(Text& label, std::string text, float duration, TextTypingOptions options) {
  return TypeTextInto(label, label.text, std::move(text), duration, std::move(options));
}

Tween TypeTextInto(Component& owner, std::string& field, std::string text, float duration,
                   TextTypingOptions options) {
  TweenManager* manager = ManagerOf(owner);
  if (manager == nullptr) return {};
  Tween tween = manager->NewTween(TweenKind::Text, &owner, &field, duration);
  TweenRecord* record = RecordOf(*manager, tween);
  if (record == nullptr) return tween;
  auto state = std::make_unique<TweenTextState>();
  state->richText = options.richText;
  // The parsed target keeps its own copy of the string, so the text parameter may go away when
  // this function returns.
  ParseTypingText(text, options.richText, state->target);
  MakeScramblePool(options.scramble, options.scrambleChars, state->pool);
  state->scramble = options.scramble != ScrambleMode::None;
  // Only Custom can reach this, when its characters are missing or all whitespace, such as " \t";
  // the built-in pools are never empty. With ScrambleMode::None the flag is already false, so its
  // empty pool logs nothing.
  if (state->scramble && state->pool.starts.empty()) {
    Log::Error("TypeText: the custom scramble pool has no characters; the text types plainly");
    state->scramble = false;
  }
  record->text = std::move(state);
  return tween;
}

eng::Sequence Jump(RectTransform& rect, Vec2 end, float power, int jumps, float duration) {
  return JumpOf(rect, end, power, jumps, duration, false);
}

eng::Sequence JumpInPlace(RectTransform& rect, float power, int jumps, float duration) {
  // The empty end is only a filler; the inPlace flag marks the landing point as the place where
  // the rectangle stands when the jump starts.
  return JumpOf(rect, {}, power, jumps, duration, true);
}

Tween ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength, ShakeOptions options) {
  // With dims at 2 the third strength is unused, so it is 0.
  return ShakeOf(rect, &rect.anchoredPosition, 2, duration, Vec3{strength.x, strength.y, 0.0f},
                 options);
}

Tween ShakeAnchorPos(RectTransform& rect, float duration, float strength, ShakeOptions options) {
  return ShakeAnchorPos(rect, duration, Vec2{strength, strength}, options);
}

Tween ShakeRotation(RectTransform& rect, float duration, Vec3 strength, ShakeOptions options) {
  return ShakeOf(rect, &rect.localEulerAngles, 3, duration, strength, options);
}

eng::Sequence Sequence(Engine& engine) { return engine.Tweens().NewSequence(); }

Tween To(Component& owner, float& field, float end, float duration) {
  return Values(owner, &field, 1, {end, 0, 0, 0}, duration);
}

Tween To(Component& owner, Vec2& field, Vec2 end, float duration) {
  return Values(owner, &field, 2, {end.x, end.y, 0, 0}, duration);
}

Tween To(Component& owner, Vec3& field, Vec3 end, float duration) {
  return Values(owner, &field, 3, {end.x, end.y, end.z, 0}, duration);
}

Tween To(Component& owner, Color& field, Color end, float duration) {
  return Values(owner, &field, 4, {end.r, end.g, end.b, end.a}, duration);
}

namespace {
int ForTarget(const Component& target, TweenManager::TargetOp op) {
  // Unlike the factories, a destroyed target is not logged here: cleanup code may call KillAll
  // late, and 0 simply says that no tween was reached.
  if (target.IsDestroyed()) return 0;
  return target.GetEngine().Tweens().ForTarget(target, op);
}
}  // namespace

int CompleteAll(const Component& target) {
  return ForTarget(target, TweenManager::TargetOp::Complete);
}
int KillAll(const Component& target) { return ForTarget(target, TweenManager::TargetOp::Kill); }
int PauseAll(const Component& target) { return ForTarget(target, TweenManager::TargetOp::Pause); }
int PlayAll(const Component& target) { return ForTarget(target, TweenManager::TargetOp::Play); }
int RestartAll(const Component& target) {
  return ForTarget(target, TweenManager::TargetOp::Restart);
}
int RewindAll(const Component& target) { return ForTarget(target, TweenManager::TargetOp::Rewind); }

}  // namespace tween

}  // namespace eng
