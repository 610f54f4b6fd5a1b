/*
 * Moves values on components over time, alone or placed together on the timeline of a sequence.
 * Update hands each playing top-level record the frame's seconds; Advance spends them on delay,
 * passes and completion, Render turns the position into an eased fraction, and Apply writes the
 * value while SeekContent places a sequence's children. Ids carry an index and a generation, so an
 * id kept after a kill finds nothing. Killing only marks a record, and ReleaseDead recycles it at
 * the end of Update, which keeps references held further up the call stack usable. Steps that can
 * run game callbacks return false once the root tween was killed, completed or restarted, and
 * their callers must then stop.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

// Sections: lifetime · building · control · the timeline · values · sequences.

namespace eng {

namespace {

// Shorter endless passes would turn one frame into millions of loop steps.
constexpr double kMinEndlessPass = 1e-4;

// The cast is unchecked, so dims must match the type behind field and out needs room for that many
// floats. Any count other than 1, 2 or 3 is read as a Color.
void ReadFloats(const void* field, int dims, float* out) {
  switch (dims) {
    case 1:
      out[0] = *static_cast<const float*>(field);
      break;
    case 2: {
      const Vec2 v = *static_cast<const Vec2*>(field);
      out[0] = v.x;
      out[1] = v.y;
      break;
    }
    case 3: {
      const Vec3 v = *static_cast<const Vec3*>(field);
      out[0] = v.x;
      out[1] = v.y;
      out[2] = v.z;
      break;
    }
    default: {
      const Color c = *static_cast<const Color*>(field);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
      break;
    }
  }
}

// Has the same contract as ReadFloats: dims alone decides the type written through field, and
// extra floats in the input are dropped.
void WriteFloats(void* field, int dims, const float* in) {
  switch (dims) {
    case 1:
      *static_cast<float*>(field) = in[0];
      break;
    case 2:
      *static_cast<Vec2*>(field) = {in[0], in[1]};
      break;
    case 3:
      *static_cast<Vec3*>(field) = {in[0], in[1], in[2]};
      break;
    default:
      *static_cast<Color*>(field) = {in[0], in[1], in[2], in[3]};
      break;
  }
}

// Reads three floats even for a two-float field, so the array behind v must be at least that long.
Vec3 AsVec3(const float* v) { return {v[0], v[1], v[2]}; }
void StoreVec3(float* out, Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// std::round takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
void Snap(float* v, int dims) {
  for (int c = 0; c < dims; ++c) v[c] = std::round(v[c]);
}

// Where a shake or jump writes: 2 floats (anchored position) or 3 (rotation).
int FieldDims(const TweenRecord& record) {
  return record.kind == TweenKind::Jump ? 2 : record.dims;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lifetime

TweenManager::TweenManager(Engine& engine)
    : m_Engine(engine), m_Link(std::make_shared<TweenLink>(TweenLink{this})) {}

// The handles were given this link, so clearing it lets one that outlives the manager find null
// instead of a dangling pointer.
TweenManager::~TweenManager() { m_Link->manager = nullptr; }

// Takes a slot from the free list and adds a chunk when that is empty. Growing m_Chunks moves only
// the pointers to the chunks, so a TweenRecord reference stays good while callbacks create more
// tweens.
uint32_t TweenManager::Allocate() {
  if (m_Free.empty()) {
    const auto base = static_cast<uint32_t>(m_Chunks.size() * kChunkSize);
    m_Chunks.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
    // Recycling a record must never allocate: both lists can hold every record.
    m_Free.reserve(m_Chunks.size() * kChunkSize);
    m_Dead.reserve(m_Chunks.size() * kChunkSize);
    // Pushed from high to low because slots are taken from the back: with a base of 8 and four
    // slots, 11, 10, 9 and 8 go in and 8 comes out first.
    for (uint32_t i = kChunkSize; i-- > 0;) m_Free.push_back(base + i);
  }
  const uint32_t index = m_Free.back();
  m_Free.pop_back();
  At(index).alive = true;
  return index;
}

// The low 32 bits of an id are the index and the high 32 the generation: 0x0000000300000005 means
// slot 5 in generation 3. Once that tween is killed the slot holds generation 4, so the old id
// gives kNoTween even after the slot is reused. An id of 0 is refused outright.
uint32_t TweenManager::IndexOf(uint64_t id) const {
  const auto index = static_cast<uint32_t>(id & 0xFFFFFFFFu);
  const auto generation = static_cast<uint32_t>(id >> 32);
  if (id == 0 || index >= m_Chunks.size() * kChunkSize) return kNoTween;
  const TweenRecord& record = At(index);
  if (!record.alive || record.generation != generation) return kNoTween;
  return index;
}

TweenRecord* TweenManager::Find(uint64_t id) {
  const uint32_t index = IndexOf(id);
  return index == kNoTween ? nullptr : &At(index);
}

const TweenRecord* TweenManager::Find(uint64_t id) const {
  const uint32_t index = IndexOf(id);
  return index == kNoTween ? nullptr : &At(index);
}

size_t TweenManager::ActiveCount() const { return m_ActiveCount; }

// Marks the record and, for a sequence, its children as dead without firing callbacks or touching
// the animated values. Raising the generation makes ids and guards stale at once. The early return
// on a dead record keeps an index from entering m_Dead twice.
void TweenManager::KillRecord(uint32_t index) {
  TweenRecord& record = At(index);
  if (!record.alive) return;
  record.alive = false;
  ++record.generation;
  // A nested tween already left the count when AddToSequence placed it.
  if (!record.nested) --m_ActiveCount;
  m_Dead.push_back(index);
  if (record.kind != TweenKind::Sequence) return;
  for (const SequenceItem& item : record.sequence->items) {
    if (item.child != kNoTween) KillRecord(item.child);
  }
}

void TweenManager::ReleaseDead() {
  // By index: a callback's captures, destroyed here, may kill further tweens.
  for (size_t i = 0; i < m_Dead.size(); ++i) {
    const uint32_t index = m_Dead[i];
    TweenRecord& record = At(index);
    // The old contents are destroyed at the end of this round, after the slot is reset and back on
    // the free list, so destructors of captured objects do not meet a half-cleared record.
    TweenRecord old = std::move(record);
    record = TweenRecord{};
    // The generation must survive the reset; starting over would let ids from earlier uses of the
    // slot match again.
    record.generation = old.generation;
    m_Free.push_back(index);
  }
  m_Dead.clear();
}

// KillRecord leaves m_TopLevel alone, so the list can be walked while killing. Nested entries are
// skipped because they die with their sequence; the slots are recycled by the next Update.
void TweenManager::KillAllSilently() {
  for (uint32_t index : m_TopLevel) {
    const TweenRecord& record = At(index);
    if (record.alive && !record.nested) KillRecord(index);
  }
}

void TweenManager::Update(float deltaSeconds) {
  // Written as a negated comparison so that NaN is refused along with negative times.
  if (!(deltaSeconds >= 0.0f)) {
    Log::Error("Tween update skipped: the frame time must be zero or more");
    return;
  }
  // Tweens that callbacks create now are appended and wait for the next update.
  const size_t count = m_TopLevel.size();
  // Walked by index because a callback that creates a tween may make the vector move its storage.
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = m_TopLevel[i];
    TweenRecord& record = At(index);
    if (!record.alive || record.nested) continue;
    // Comes before the playing test, so paused and completed tweens are also dropped once a target
    // is destroyed.
    if (!TargetsAlive(index)) {
      KillRecord(index);
      continue;
    }
    if (!record.playing || record.complete) continue;
    double remaining = deltaSeconds;
    // The result can be ignored: false only says that this tween's own tree has stopped, and the
    // next round looks up another record.
    Advance(index, remaining, Step{GuardOf(index), true});
  }
  // Drops dead tweens and those that were placed in a sequence since the last update.
  m_TopLevel.erase(std::remove_if(m_TopLevel.begin(), m_TopLevel.end(),
                                  [this](uint32_t index) {
                                    const TweenRecord& record = At(index);
                                    return !record.alive || record.nested;
                                  }),
                   m_TopLevel.end());
  // Recycling follows the erase because an index freed while still listed could go to a new tween
  // and then be listed twice.
  ReleaseDead();
}

// ---------------------------------------------------------------------------
// Building

Tween TweenManager::NewTween(TweenKind kind, Component* target, void* field, float duration) {
  if (target == nullptr || target->IsDestroyed()) {
    Log::Error("Tween not made: its target is missing or already destroyed");
    return {};
  }
  // The negated test catches NaN and isfinite catches infinity. A duration of 0 still shows the
  // end value, since Render treats a zero-length pass as finished.
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Log::Error("Tween duration must be zero or more seconds; it was " + std::to_string(duration) +
               ", the tween runs for 0 s");
    duration = 0.0f;
  }
  const uint32_t index = Allocate();
  TweenRecord& record = At(index);
  record.kind = kind;
  // The field is a raw pointer, so this handle is what tells Apply and RestoreStart whether it may
  // still be written.
  record.target = Handle<Component>(target);
  record.hasTarget = true;
  record.field = field;
  record.duration = duration;
  // The physical forms keep an even pace unless the game asks otherwise.
  if (kind == TweenKind::Jump || kind == TweenKind::Shake) record.ease = Ease::Linear;
  m_TopLevel.push_back(index);
  ++m_ActiveCount;
  return Tween(m_Link, IdOf(index));
}

// The linear ease lets Render pass clock time straight to the children. No target is set here, so
// ForTarget passes over sequences.
Sequence TweenManager::NewSequence() {
  const uint32_t index = Allocate();
  TweenRecord& record = At(index);
  record.kind = TweenKind::Sequence;
  record.ease = Ease::Linear;
  record.sequence = std::make_unique<TweenSequenceState>();
  m_TopLevel.push_back(index);
  ++m_ActiveCount;
  return Sequence(m_Link, IdOf(index));
}

// Walks up the parent links. AddToSequence relies on it to keep nesting a tree, as a loop would
// make the recursion in KillRecord, TargetsAlive and PassLength endless.
bool TweenManager::IsAncestor(uint32_t maybeAncestor, uint32_t index) const {
  for (uint32_t p = At(index).parent; p != kNoTween; p = At(p).parent) {
    if (p == maybeAncestor) return true;
  }
  return false;
}

void TweenManager::SetSnapping(uint64_t id, bool snapping) {
  const uint32_t index = IndexOf(id);
  if (index != kNoTween) SnapAll(index, snapping);
}

// Reaches the children placed so far; one added later keeps its own setting.
void TweenManager::SnapAll(uint32_t index, bool snapping) {
  TweenRecord& record = At(index);
  record.snapping = snapping;
  if (record.kind != TweenKind::Sequence) return;
  for (const SequenceItem& item : record.sequence->items) {
    if (item.child != kNoTween) SnapAll(item.child, snapping);
  }
}

// Until capture the length is measured afresh, because a child's delay, loops or length may have
// changed since it was placed. With a stored length of 1 and a child at 0.5 spanning 2, the pass
// lasts 2.5. After capture the duration is fixed.
double TweenManager::PassLength(const TweenRecord& record) const {
  if (record.kind != TweenKind::Sequence) return record.duration;
  if (record.captured) return record.duration;
  double length = record.sequence->length;
  for (const SequenceItem& item : record.sequence->items) {
    if (item.child != kNoTween) length = std::max(length, item.time + ChildSpan(At(item.child)));
  }
  return length;
}

double TweenManager::ChildSpan(const TweenRecord& child) const {
  return child.delay + PassLength(child) * std::max(1, child.loops);
}

namespace {
// upper_bound places an item behind those of equal time, so items at the same time keep the order
// in which they were added. SeekContent depends on this sorting.
void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
  const auto at =
      std::upper_bound(items.begin(), items.end(), item.time,
                       [](double time, const SequenceItem& i) { return time < i.time; });
  items.insert(at, std::move(item));
}

// Corrects the time in place: negative, NaN and infinite times become 0. Both callers carry on
// with the corrected time and do not look at the result.
bool CheckTime(double& time, const char* what) {
  if (time >= 0.0 && std::isfinite(time)) return true;
  Log::Error(std::string("Sequence: ") + what +
             " needs a time of zero or more seconds; it goes at 0");
  time = 0.0;
  return false;
}
}  // namespace

// The sequence id must belong to a sequence record, because its sequence state is used without a
// check. Most refusals leave the child as a tween of its own; only a sequence that has already
// started kills it.
void TweenManager::AddToSequence(uint64_t sequenceId, uint64_t childId, double time, bool append) {
  const uint32_t s = IndexOf(sequenceId);
  if (s == kNoTween) return;
  const uint32_t c = IndexOf(childId);
  if (c == kNoTween) {
    Log::Error(
        "Sequence: the tween to place is gone (killed, finished or never made); nothing added");
    return;
  }
  TweenRecord& sequence = At(s);
  TweenRecord& child = At(c);
  if (c == s || IsAncestor(c, s)) {
    Log::Error("Sequence: a sequence cannot contain itself; nothing added");
    return;
  }
  if (child.nested) {
    Log::Error("Sequence: that tween is already in a sequence; make a new tween for this one");
    return;
  }
  // The captured flag outlives a restart, so a tween that ran once and was rewound is refused as
  // well.
  if (child.captured || child.delayElapsed > 0.0 || child.complete) {
    Log::Error("Sequence: that tween has already started on its own; place a freshly made tween");
    return;
  }
  if (sequence.captured) {
    // Playing it on its own instead would move things the sequence was meant to.
    Log::Error(
        "Sequence: tweens must be placed before the sequence starts playing; the tween "
        "was dropped");
    KillRecord(c);
    return;
  }
  if (child.loops < 0) {
    Log::Error("Sequence: a tween inside a sequence cannot loop for ever; it runs once");
    child.loops = 1;
  }
  if (!append) CheckTime(time, "Insert");
  // From here the sequence drives the child. Update skips nested records, and the entry in
  // m_TopLevel stays until the next update erases it.
  child.nested = true;
  child.parent = s;
  child.playing = true;
  --m_ActiveCount;
  TweenSequenceState& state = *sequence.sequence;
  // Appending places the child at the end as it stands before the insertion: tweens of 1 s and 2 s
  // appended to an empty sequence go at 0 and 1, and the length becomes 3.
  const double at = append ? PassLength(sequence) : time;
  SequenceItem item;
  item.time = at;
  item.child = c;
  InsertSorted(state.items, std::move(item));
  state.length = std::max(state.length, at + ChildSpan(child));
  ++state.version;
}

// Unlike tweens and intervals, callbacks are accepted after the sequence has started.
void TweenManager::AddCallback(uint64_t sequenceId, TweenCallback callback, double time,
                               bool append) {
  const uint32_t s = IndexOf(sequenceId);
  if (s == kNoTween) return;
  if (!append) CheckTime(time, "InsertCallback");
  TweenRecord& sequence = At(s);
  TweenSequenceState& state = *sequence.sequence;
  const double at = append ? PassLength(sequence) : time;
  SequenceItem item;
  item.time = at;
  // Held by pointer so that the function keeps its address when an insertion shifts the items,
  // even while SeekContent is calling it.
  item.callback = std::make_unique<TweenCallback>(std::move(callback));
  InsertSorted(state.items, std::move(item));
  state.length = std::max(state.length, at);
  // A callback added while it plays still counts: the pass grows to reach it.
  if (sequence.captured) sequence.duration = std::max(sequence.duration, at);
  // A SeekContent in progress compares this number and stops walking, because the insertion may
  // have moved its items.
  ++state.version;
}

void TweenManager::AddInterval(uint64_t sequenceId, double seconds) {
  const uint32_t s = IndexOf(sequenceId);
  if (s == kNoTween) return;
  TweenRecord& sequence = At(s);
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
    Log::Error("Sequence: an interval must be zero or more seconds; it was left out");
    return;
  }
  if (sequence.captured) {
    Log::Error("Sequence: intervals must be added before the sequence starts playing; left out");
    return;
  }
  // Later appends start after the gap: a pass of 2 s plus an interval of 0.5 s puts the next one
  // at 2.5.
  sequence.sequence->length = PassLength(sequence) + seconds;
}

// ---------------------------------------------------------------------------
// Control

bool TweenManager::IsControllable(uint32_t index, const char* operation) const {
  // A child's position follows from its sequence's playhead, so moving it alone would put the two
  // out of step.
  if (!At(index).nested) return true;
  Log::Error(std::string("Tween: ") + operation +
             " was called on a tween inside a sequence; control the sequence instead");
  return false;
}

void TweenManager::Complete(uint64_t id) {
  const uint32_t index = IndexOf(id);
  if (index == kNoTween || !IsControllable(index, "Complete")) return;
  CompleteNow(index);
}

void TweenManager::Kill(uint64_t id) {
  const uint32_t index = IndexOf(id);
  if (index == kNoTween || !IsControllable(index, "Kill")) return;
  KillRecord(index);
}

void TweenManager::Pause(uint64_t id) {
  const uint32_t index = IndexOf(id);
  if (index == kNoTween || !IsControllable(index, "Pause")) return;
  At(index).playing = false;
}

void TweenManager::Play(uint64_t id) {
  const uint32_t index = IndexOf(id);
  if (index == kNoTween || !IsControllable(index, "Play")) return;
  TweenRecord& record = At(index);
  // A completed tween stays completed here; Restart is what clears that state.
  if (!record.complete) record.playing = true;
}

void TweenManager::Restart(uint64_t id, bool play) {
  const uint32_t index = IndexOf(id);
  if (index == kNoTween || !IsControllable(index, play ? "Restart" : "Rewind")) return;
  RestartNow(index, play);
}

// Jumps to the end state and fires onStart if the tween had not begun, then onComplete. Passes
// that are skipped do not fire onLoop.
void TweenManager::CompleteNow(uint32_t index) {
  TweenRecord& record = At(index);
  if (record.complete) return;
  if (!TargetsAlive(index)) {
    KillRecord(index);
    return;
  }
  // An update or callback chain of this tween that is in flight stops here.
  ++record.epoch;
  // Taken after the epoch is raised, otherwise this guard would be invalid from the start.
  const Step step{GuardOf(index), true};
  if (!record.begun) {
    // The delay counts as spent, but Begin still has to run because the end state needs the
    // captured values.
    record.delayElapsed = record.delay;
    if (!Begin(index, step)) return;
  }
  if (record.kind == TweenKind::Sequence) {
    // Finish the current pass with its callbacks, then stand where the last pass ends.
    const bool backward = record.loopType == LoopType::Yoyo && record.completedLoops % 2 == 1;
    if (!SeekContent(index, backward ? 0.0 : record.duration, step)) return;
    // An even number of yoyo passes ends where it began: 2 loops finish at 0, 3 loops at the full
    // duration. This second seek is silent, so callbacks of skipped passes do not fire.
    const bool endsBackward =
        record.loops > 0 && record.loopType == LoopType::Yoyo && record.loops % 2 == 0;
    const double last = endsBackward ? 0.0 : record.duration;
    if (!SeekContent(index, last, Step{step.guard, false})) return;
    record.completedLoops = std::max(record.loops, 1);
    record.position = record.duration;
  } else {
    // An endless tween completes at its end value.
    record.completedLoops = record.loops > 0 ? record.loops - 1 : 0;
    record.position = record.duration;
    // Render derives the direction from completedLoops, which is why it stands at the last pass
    // during the call. With 2 yoyo loops it is 1, so t turns from 1 to 0 and the start value is
    // written.
    if (!Render(index, step)) return;
    record.completedLoops = std::max(record.loops, 1);
  }
  Finish(index, step);
}

void TweenManager::RestartNow(uint32_t index, bool play) {
  TweenRecord& record = At(index);
  if (!TargetsAlive(index)) {
    KillRecord(index);
    return;
  }
  // Makes the guard of an Advance in progress stale, so a restart from within a callback is not
  // overrun by the rest of that update.
  ++record.epoch;
  const Step step{GuardOf(index), false};
  // Must precede ResetTimeline: a sequence finds what to undo from its old playhead, and a
  // playhead already at kBeforeStart would end the seek at once.
  if (!RestoreStart(index, step)) return;
  ResetTimeline(record);
  record.playing = play;
}

// Reaches top-level tweens aimed directly at the component, not sequences or their children. The
// returned count is of tweens found, even if a callback killed some before their turn.
int TweenManager::ForTarget(const Component& target, TargetOp op) {
  // Ids first: callbacks of the tweens reached may create or kill others.
  std::vector<uint64_t> ids;
  for (uint32_t index : m_TopLevel) {
    const TweenRecord& record = At(index);
    if (!record.alive || record.nested || !record.hasTarget) continue;
    if (record.target.Get() != &target) continue;
    if (op == TargetOp::Complete && record.complete) continue;
    ids.push_back(IdOf(index));
  }
  // Each operation looks its id up again, so a tween killed by an earlier callback is passed over.
  for (uint64_t id : ids) {
    switch (op) {
      case TargetOp::Complete:
        Complete(id);
        break;
      case TargetOp::Kill:
        Kill(id);
        break;
      case TargetOp::Pause:
        Pause(id);
        break;
      case TargetOp::Play:
        Play(id);
        break;
      case TargetOp::Restart:
        Restart(id, true);
        break;
      case TargetOp::Rewind:
        Restart(id, false);
        break;
    }
  }
  return static_cast<int>(ids.size());
}

// ---------------------------------------------------------------------------
// The timeline

TweenManager::Guard TweenManager::GuardOf(uint32_t index) const {
  const TweenRecord& record = At(index);
  return {index, record.generation, record.epoch};
}

// The guard belongs to the root of the tree being updated. A changed generation means it was
// killed; a changed epoch means it was completed or restarted meanwhile.
bool TweenManager::Valid(const Guard& guard) const {
  const TweenRecord& record = At(guard.root);
  return record.alive && record.generation == guard.generation && record.epoch == guard.epoch;
}

// One destroyed target anywhere in a sequence, however deep, makes the whole sequence fail.
bool TweenManager::TargetsAlive(uint32_t index) const {
  const TweenRecord& record = At(index);
  if (record.hasTarget && record.target.Get() == nullptr) return false;
  if (record.kind != TweenKind::Sequence) return true;
  for (const SequenceItem& item : record.sequence->items) {
    if (item.child != kNoTween && !TargetsAlive(item.child)) return false;
  }
  return true;
}

// The result speaks of the root in the step's guard, not of the record whose callback ran. It is
// checked even when nothing fires.
bool TweenManager::Fire(uint32_t index, CallbackSlot slot, const Step& step) {
  TweenRecord& record = At(index);
  if (!step.fire || !(record.*slot)) return Valid(step.guard);
  // The callback runs from a local copy: it may replace itself, kill its tween
  // or complete it without pulling the function out from under its own call.
  const uint32_t generation = record.generation;
  const uint32_t edits = record.callbackEdits;
  TweenCallback callback = std::move(record.*slot);
  record.*slot = nullptr;
  callback();
  // The function goes back only if the record lives on and its callbacks were not edited during
  // the call; otherwise it would overwrite a replacement or return to a dead record.
  if (record.alive && record.generation == generation && record.callbackEdits == edits) {
    record.*slot = std::move(callback);
  }
  return Valid(step.guard);
}

// One call can cross the delay, several passes and the end. With a delay of 0.5, passes of 1 s, 2
// loops and 2 s to spend, it uses 0.5 to wait, 1 on the first pass, and stops at 0.5 in the
// second. False means the caller must stop, also when the tween finished and was auto-killed.
bool TweenManager::Advance(uint32_t index, double& remaining, const Step& step) {
  TweenRecord& record = At(index);
  while (true) {
    if (record.complete) return true;
    // Tested in each round because onLoop may have paused the tween. Nested tweens ignore the flag
    // and follow their sequence.
    if (!record.nested && !record.playing) return true;
    if (!record.begun) {
      const double wait = record.delay - record.delayElapsed;
      if (wait > 0.0) {
        if (remaining < wait) {
          record.delayElapsed += remaining;
          // Local time includes the delay, as SeekChild compares it with times measured from where
          // the child was placed.
          record.localTime += remaining;
          remaining = 0.0;
          return true;
        }
        remaining -= wait;
        record.localTime += wait;
        record.delayElapsed = record.delay;
      }
      if (!Begin(index, step)) return false;
      // The start callback may have paused the tween, in which case no value is written yet.
      if (!record.nested && !record.playing) return true;
    }
    const double left = record.duration - record.position;
    // Landing exactly on the end is not less, so the pass completes in this frame rather than the
    // next.
    if (remaining < left) {
      record.position += remaining;
      record.localTime += remaining;
      remaining = 0.0;
      return Render(index, step);
    }
    remaining -= left;
    record.localTime += left;
    record.position = record.duration;
    // The end must be rendered before the count goes up, because Render takes a yoyo's direction
    // from that count.
    if (!Render(index, step)) return false;
    ++record.completedLoops;
    if (!Fire(index, &TweenRecord::onLoop, step)) return false;
    // Loop counts of 0 and 1 both finish after one pass; a negative count goes on.
    if (record.loops >= 0 && record.completedLoops >= record.loops) return Finish(index, step);
    if (!NextPass(index, step)) return false;
  }
}

bool TweenManager::Begin(uint32_t index, const Step& step) {
  TweenRecord& record = At(index);
  if (!record.captured) {
    // The flag is set only after the capture, since CaptureSequence still needs PassLength to
    // measure the children. It stays set over restarts, so later runs reuse the same start and end
    // values.
    Capture(index);
    record.captured = true;
  }
  // Checked after the capture because a sequence's duration is known only then. An endless pass of
  // zero length would leave Advance looping without using up any time.
  if (record.loops < 0 && (record.nested || record.duration < kMinEndlessPass)) {
    Log::Error(
        record.nested
            ? "Tween: a tween inside a sequence cannot loop for ever; it runs once"
            : "Tween: endless loops need a pass longer than 0.1 ms (zero-length passes would "
              "never end); it runs once");
    record.loops = 1;
  }
  // Set before onStart so that completing the tween from that callback does not begin it a second
  // time.
  record.begun = true;
  return Fire(index, &TweenRecord::onStart, step);
}

bool TweenManager::Finish(uint32_t index, const Step& step) {
  TweenRecord& record = At(index);
  // Set before onComplete so that a Complete call from the callback does nothing. A Restart from
  // there raises the epoch, Fire returns false and the auto-kill below is not reached.
  record.complete = true;
  if (!record.nested) record.playing = false;
  if (!Fire(index, &TweenRecord::onComplete, step)) return false;
  // Nested tweens are kept after finishing, because their sequence may run backwards or start
  // another pass.
  if (!record.nested && record.autoKill) {
    KillRecord(index);
    return false;
  }
  return true;
}

bool TweenManager::NextPass(uint32_t index, const Step& step) {
  TweenRecord& record = At(index);
  record.position = 0.0;
  // A restarting sequence puts its content back before the new pass; a yoyo
  // simply turns round where it stands.
  if (record.kind == TweenKind::Sequence && record.loopType == LoopType::Restart) {
    return SeekContent(index, kBeforeStart, Step{step.guard, false});
  }
  return true;
}

// Clears progress but writes no values, so callers first put back what a begun tween had changed.
// The captured values are kept.
void TweenManager::ResetTimeline(TweenRecord& record) {
  record.begun = false;
  record.complete = false;
  record.reached = false;
  record.completedLoops = 0;
  record.delayElapsed = 0.0;
  record.position = 0.0;
  record.localTime = 0.0;
  if (record.sequence) record.sequence->playhead = kBeforeStart;
}

// ---------------------------------------------------------------------------
// Values

void TweenManager::Capture(uint32_t index) {
  // Runs once, after the delay, so the start is the field's value at that moment and not when the
  // tween was made. A later child of a sequence thus starts from where an earlier one left the
  // field.
  TweenRecord& record = At(index);
  switch (record.kind) {
    case TweenKind::Values:
      ReadFloats(record.field, record.dims, record.from);
      std::copy(record.end, record.end + 4, record.to);
      break;
    case TweenKind::Rotation:
      ReadFloats(record.field, 3, record.from);
      for (int c = 0; c < 3; ++c) {
        switch (record.rotateMode) {
          case RotateMode::Shortest:
            // The target may lie outside the usual range: if the difference from 350 to 10 comes
            // out as 20, the tween runs to 370, and Apply writes 10 at the end.
            record.to[c] = record.from[c] + DeltaAngle(record.from[c], record.end[c]);
            break;
          case RotateMode::Beyond360:
            // Taken as given, so going from 0 to 720 makes two full turns.
            record.to[c] = record.end[c];
            break;
          case RotateMode::AddLocal:
            record.to[c] = record.from[c] + record.end[c];
            break;
        }
      }
      break;
    case TweenKind::WorldPosition: {
      const auto* rect = static_cast<const RectTransform*>(record.target.Get());
      StoreVec3(record.from, rect->WorldPosition());
      StoreVec3(record.to, AsVec3(record.end));
      // Without a destination object the fixed end stands. A living one is read once, here, so its
      // later movement is not followed.
      if (!record.destination.WasDestroyed() && !record.destination) break;
      if (const auto* destination = static_cast<const RectTransform*>(record.destination.Get())) {
        StoreVec3(record.to, destination->WorldPosition());
      } else {
        Log::Error(
            "WorldMove: the destination was destroyed before the move started; it stays put");
        StoreVec3(record.to, rect->WorldPosition());
      }
      break;
    }
    case TweenKind::Text: {
      TweenTextState& text = *record.text;
      auto& label = *static_cast<std::string*>(record.field);
      ParseTypingText(label, text.richText, text.start);
      // Room for the longest text the typing can show, so frames never allocate.
      const size_t extra = text.scramble ? 4 * static_cast<size_t>(text.target.characterCount)
                                         : text.start.source.size();
      label.reserve(text.target.source.size() + extra);
      break;
    }
    case TweenKind::Jump:
      ReadFloats(record.field, 2, record.from);
      if (record.inPlace) {
        std::copy(record.from, record.from + 2, record.to);
      } else {
        std::copy(record.end, record.end + 2, record.to);
      }
      break;
    case TweenKind::Shake:
      ReadFloats(record.field, record.dims, record.from);
      // The path is built once at capture, so a restart or a further loop repeats the same shake.
      BuildShakePath(AsVec3(record.end), static_cast<float>(record.duration), record.shakeOptions,
                     m_Engine.GetRandom(), *record.shake);
      break;
    case TweenKind::Sequence:
      CaptureSequence(index);
      break;
  }
}

void TweenManager::CaptureSequence(uint32_t index) {
  TweenRecord& record = At(index);
  record.duration = PassLength(record);
  if (record.sequence->items.empty() && record.duration <= 0.0) {
    Log::Error("Sequence: it is empty (no tweens, intervals or callbacks); it completes at once");
  }
}

bool TweenManager::Render(uint32_t index, const Step& step) {
  TweenRecord& record = At(index);
  // Passes are counted from 0, so odd ones run backwards in a yoyo. At 0.5 s of a 2 s pass, t is
  // 0.25 forwards and 0.75 backwards.
  const bool backward = record.loopType == LoopType::Yoyo && record.completedLoops % 2 == 1;
  // A zero-length pass counts as being at its end, which also avoids a division by zero.
  double t = record.duration > 0.0 ? record.position / record.duration : 1.0;
  if (backward) t = 1.0 - t;
  if (record.kind != TweenKind::Sequence) return Apply(index, t, step);
  double time = 0.0;
  if (t >= 1.0) {
    time = record.duration;
  } else if (record.ease == Ease::Linear) {
    // Straight from the clock, so steps and callbacks placed at a frame's time are met exactly.
    time = backward ? record.duration - record.position : record.position;
  } else if (t > 0.0) {
    // An ease may overshoot, so its result is clamped to keep the playhead within the pass.
    time = std::clamp(static_cast<double>(Evaluate(record.ease, static_cast<float>(t))), 0.0, 1.0) *
           record.duration;
  }
  return SeekContent(index, time, step);
}

bool TweenManager::Apply(uint32_t index, double t, const Step& step) {
  TweenRecord& record = At(index);
  Component* target = record.target.Get();
  // A callback earlier in this update may have destroyed the target after Update checked it. The
  // whole root is killed, not just this child.
  if (target == nullptr) {
    KillRecord(step.guard.root);
    return false;
  }
  // The ends are decided on the raw fraction, so the stored values are written there without
  // easing or rounding error.
  const bool atStart = t <= 0.0;
  const bool atEnd = t >= 1.0;
  const float eased = Evaluate(record.ease, static_cast<float>(t));
  float value[4] = {0, 0, 0, 0};
  switch (record.kind) {
    case TweenKind::Values:
    case TweenKind::Rotation: {
      // A shortest-way rotation ends on the angles it was given, not on their twins.
      const bool exactEnd =
          record.kind == TweenKind::Rotation && record.rotateMode == RotateMode::Shortest;
      for (int c = 0; c < record.dims; ++c) {
        if (atStart) {
          value[c] = record.from[c];
        } else if (atEnd) {
          value[c] = exactEnd ? record.end[c] : record.to[c];
        } else {
          value[c] = record.from[c] + (record.to[c] - record.from[c]) * eased;
        }
      }
      if (record.snapping) Snap(value, record.dims);
      WriteFloats(record.field, record.dims, value);
      return true;
    }
    case TweenKind::WorldPosition: {
      const Vec3 from = AsVec3(record.from);
      const Vec3 to = AsVec3(record.to);
      StoreVec3(value, atStart ? from : atEnd ? to : Lerp(from, to, eased));
      if (record.snapping) Snap(value, 3);
      static_cast<RectTransform*>(target)->SetWorldPosition(AsVec3(value));
      return true;
    }
    case TweenKind::Jump: {
      const Vec2 point = JumpPoint({record.from[0], record.from[1]}, {record.to[0], record.to[1]},
                                   record.power, record.jumps,
                                   atStart ? 0.0f
                                   : atEnd ? 1.0f
                                           : eased);
      value[0] = point.x;
      value[1] = point.y;
      if (record.snapping) Snap(value, 2);
      WriteFloats(record.field, 2, value);
      return true;
    }
    case TweenKind::Shake: {
      const Vec3 offset = atStart || atEnd ? Vec3{} : SampleShake(*record.shake, eased);
      StoreVec3(value, AsVec3(record.from) + offset);
      // The start itself is never rounded: a shake ends exactly where it began.
      if (record.snapping && !atStart && !atEnd) Snap(value, record.dims);
      // A two-float shake still computes three floats; the third is dropped here.
      WriteFloats(record.field, record.dims, value);
      return true;
    }
    case TweenKind::Text:
      ApplyText(record, eased, t);
      return true;
    case TweenKind::Sequence:
      return true;
  }
  return true;
}

void TweenManager::ApplyText(TweenRecord& record, float eased, double t) {
  TweenTextState& text = *record.text;
  auto& label = *static_cast<std::string*>(record.field);
  const int count = text.target.characterCount;
  if (t >= 1.0) {
    if (label != text.target.source) label.assign(text.target.source);
    text.shown = count;
    return;
  }
  // Scrambled text is excluded because it is composed afresh even with no character shown yet.
  if (t <= 0.0 && !text.scramble) {
    if (label != text.start.source) label.assign(text.start.source);
    // No character count equals -1, so the next frame of typing is sure to write the label, even
    // with 0 characters shown.
    text.shown = -1;
    return;
  }
  // A character shows once its share of the time is reached, whatever the rounding of frame times.
  const float reached = eased * static_cast<float>(count) + 1e-4f;
  // With 10 characters and an eased value a hair under 0.3, the product may be 2.99999; the added
  // margin lifts it over 3 before flooring. The clamp covers eases that leave the range from 0 to
  // 1.
  const int shown = std::clamp(static_cast<int>(std::floor(reached)), 0, count);
  // Plain typing only writes when another character shows; scrambled text
  // changes every frame.
  if (!text.scramble && shown == text.shown) return;
  text.shown = shown;
  ComposeTypedText(text.target, shown, text.scramble ? &text.pool : nullptr, &m_Engine.GetRandom(),
                   &text.start, label);
}

bool TweenManager::RestoreStart(uint32_t index, const Step& step) {
  TweenRecord& record = At(index);
  // Without a capture the tween has written nothing, so there is nothing to put back.
  if (!record.captured) return true;
  if (record.kind == TweenKind::Sequence) {
    // Seeking silently to before the start makes SeekChild restore each reached child, last placed
    // first.
    return SeekContent(index, kBeforeStart, Step{step.guard, false});
  }
  if (record.target.Get() == nullptr) {
    KillRecord(step.guard.root);
    return false;
  }
  switch (record.kind) {
    case TweenKind::Text: {
      auto& label = *static_cast<std::string*>(record.field);
      label.assign(record.text->start.source);
      record.text->shown = -1;
      return true;
    }
    case TweenKind::WorldPosition:
      static_cast<RectTransform*>(record.target.Get())->SetWorldPosition(AsVec3(record.from));
      return true;
    case TweenKind::Jump:
    case TweenKind::Shake:
      WriteFloats(record.field, FieldDims(record), record.from);
      return true;
    default:
      WriteFloats(record.field, record.dims, record.from);
      return true;
  }
}

// ---------------------------------------------------------------------------
// Sequences
//
// The content of a sequence is placed at a time on its timeline: placed tweens
// are moved to their local time in timeline order (forwards) or in reverse
// order (backwards, so the earliest start value wins), and the callbacks the
// playhead passes fire in the order it passes them.

bool TweenManager::SeekContent(uint32_t index, double time, const Step& step) {
  TweenSequenceState& state = *At(index).sequence;
  const double from = state.playhead;
  // Repeating a time does nothing, so a callback placed there is not fired again.
  if (time == from) return true;
  const uint32_t version = state.version;
  const bool forward = time > from;
  const size_t count = state.items.size();
  for (size_t k = 0; k < count; ++k) {
    const size_t i = forward ? k : count - 1 - k;
    SequenceItem& item = state.items[i];
    // The items are sorted by time, so going forward nothing after this one is due. Going backward
    // visits the later items as well, since they have to be undone.
    if (forward && item.time > time) break;
    if (item.child != kNoTween) {
      // For a child placed at 1 that spans 2, a seek to 5 gives 2, its end, and a seek to 0.5
      // gives -0.5, which SeekChild takes as not yet started.
      const double local = std::min(time - item.time, ChildSpan(At(item.child)));
      if (!SeekChild(item.child, local, step)) return false;
    } else {
      // The time being left is excluded and the time arrived at included: from 1 to 2 fires a
      // callback at 2 but not one at 1, and from 2 back to 1 does the reverse. For a callback at 0
      // to fire, kBeforeStart has to lie below 0.
      const bool passed = forward ? (item.time > from) : (item.time >= time && item.time < from);
      if (!step.fire || !passed || !item.callback || !*item.callback) continue;
      // Moved before the call so that a seek from within the callback, or the next update after an
      // early stop, goes on from here without firing it again.
      state.playhead = item.time;
      TweenCallback* callback = item.callback.get();
      (*callback)();
      if (!Valid(step.guard)) return false;
    }
    // A callback added to this sequence: the rest follows on the next update.
    if (state.version != version) return true;
  }
  state.playhead = time;
  return true;
}

bool TweenManager::SeekChild(uint32_t index, double time, const Step& step) {
  TweenRecord& child = At(index);
  if (time < 0.0) {
    // A child the playhead has not reached has changed nothing.
    if (!child.reached) return true;
    if (child.begun && !RestoreStart(index, Step{step.guard, false})) return false;
    ResetTimeline(child);
    return true;
  }
  const double span = ChildSpan(child);
  // The reached flag matters for a child at its very first moment: its local time is 0 as well,
  // but it still has to begin.
  if (child.reached && (time == child.localTime || (child.complete && time >= span))) return true;
  Step childStep = step;
  if (child.reached && time < child.localTime) {
    // Backwards: from the start again, silently, to the new time.
    if (child.begun && !RestoreStart(index, Step{step.guard, false})) return false;
    ResetTimeline(child);
    // Advance can only go forward, so the child replays from its start. Callbacks stay silent
    // during that replay, as they belong to time already played.
    childStep.fire = false;
  }
  if (!child.reached) {
    child.reached = true;
    child.localTime = 0.0;
  }
  // The end is reached exactly, whatever the rounding of the times on the way.
  double remaining =
      time >= span ? std::numeric_limits<double>::infinity() : time - child.localTime;
  // With infinite time to spend, Advance runs on until the child finishes. That ends because Begin
  // reduces endless loops of a nested tween to one pass.
  return Advance(index, remaining, childStep);
}

}  // namespace eng
