// The GUI's frame, its pointer input and the calls that declare windows, groups and
// controls. Layout and drawing are in GuiLayout.cpp.
//
// Sections: construction and frame · pointer input · windows and groups · controls ·
// building helpers.
#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/TextMeasurer.h"

namespace eng {

namespace {

// Raw events the GUI keeps for later passes; past this a frantic finger's backlog is
// dropped rather than replayed one transition per frame for minutes.
constexpr size_t kMaxPendingEvents = 512;

// The upper 32 bits of a key hold the window id and the lower 32 a running number: the second key
// of window 3 is 0x0000000300000002.
uint32_t WindowOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }

// Contains() includes the edges, so without the size tests an empty rectangle would still be hit
// at its corner.
bool Inside(const Rect& r, Vec2 p) { return r.width > 0.0f && r.height > 0.0f && r.Contains(p); }

bool IsFinite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height);
}

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// ---- Construction and frame ----

Gui::Gui(Engine& engine) : m_Engine(engine) { m_Engine.GetInput().SetPointerOverlay(this); }

// Unhooks the overlay so that the input system does not keep a pointer to a destroyed object.
Gui::~Gui() { m_Engine.GetInput().SetPointerOverlay(nullptr); }

// Starts a pass from empty build lists while m_Shown and m_ShownWindows still describe the last
// finished pass. TakeInput hit-tests against those, because this pass has no layout yet. A pass
// left open is finished first, so that its result is not lost.
void Gui::BeginFrame() {
  if (m_InPass) EndFrame();
  m_InPass = true;
  m_ScreenSize = m_Engine.Config().screenSize;
  // A width of 1280 gives a scale of 2; widths below 320 stay at 0.5.
  m_Scale = std::max(0.5f, m_ScreenSize.x / 640.0f);
  m_TextSizes.NextFrame(m_Engine.GetTextMeasurer());
  m_LineHeight = std::max(1.0f, m_TextSizes.Measure("Ag", Style(), 0.0f, m_Scratch).y);

  m_Items.clear();
  m_Stack.clear();
  m_Window = -1;
  m_Skipped = 0;
  m_Chars.clear();
  m_ContentColor = Color::White();
  m_TooltipItem = -1;
  m_Building.clear();
  m_BuildingWindows.clear();
  m_Layer.Clear();
  m_LayerTexts.clear();
  m_ShownCursor = 0;
  TakeInput();
}

void Gui::EndFrame() {
  if (!m_InPass) return;
  // An unclosed window is closed here so that its contents still get resolved before the lists are
  // swapped.
  if (m_Window >= 0) {
    Report(kUnclosed, "a window was still open at the end of the GUI pass");
    EndWindow();
  }
  EmitTooltip();
  // The layer's texts get their own strings only now: the pool no longer grows, so the
  // pointers stay valid until the next pass.
  if (m_DrawTexts.size() < m_LayerTexts.size()) m_DrawTexts.resize(m_LayerTexts.size());
  for (size_t i = 0; i < m_LayerTexts.size(); ++i) {
    const TextRef& ref = m_LayerTexts[i];
    m_DrawTexts[i].assign(m_Chars, ref.text, ref.length);
    m_Layer.Item(ref.layerIndex).text = &m_DrawTexts[i];
  }
  if (m_TooltipItem >= 0) {
    // The tooltip needs its own copy because BeginFrame clears m_Chars.
    m_ShownTooltip.assign(m_Chars, m_TooltipText, m_TooltipLength);
  } else {
    m_ShownTooltip.clear();
  }
  // From here on hit tests see the pass just built. Swapping keeps the storage of both lists for
  // reuse; the old contents are cleared by the next BeginFrame.
  m_Shown.swap(m_Building);
  m_ShownWindows.swap(m_BuildingWindows);
  m_InPass = false;
}

// The copied items still point into m_DrawTexts, so the list must be used before the next EndFrame
// rewrites those strings.
void Gui::AppendTo(DrawList& list) const {
  for (const DrawItem& item : m_Layer.Items()) list.Add() = item;
}

void Gui::QueueWheel(Vec2 notches) {
  // One NaN added to the sum would spoil all later notches until the next pass takes them.
  if (!IsFinite(notches)) {
    Log::Error("GUI: a wheel scroll that is not a number was dropped");
    return;
  }
  m_PendingWheel += notches;
}

// Tests the windows of the last finished pass, so a window declared for the first time does not
// count until its pass has ended.
bool Gui::IsOverWindow(Vec2 screen) const {
  const Vec2 point = ToGui(screen);
  for (const WindowShown& w : m_ShownWindows) {
    if (Inside(w.rect, point)) return true;
  }
  return false;
}

// ---- Pointer input ----

bool Gui::CapturesPress(Vec2 screen) { return IsOverWindow(screen); }

void Gui::OnPointerEvent(Phase phase, Vec2 screen) {
  const Vec2 point = ToGui(screen);
  if (m_Pending.size() >= kMaxPendingEvents) {
    if (phase == Phase::Move && m_Pending.back().phase == Phase::Move) {
      m_Pending.back().position = point;
      return;
    }
    // Too many presses to take in one a frame: forget them, keep only where the finger
    // is now, and let no stale press click anything.
    Log::Warning("GUI: too many pointer presses queued; the backlog was dropped");
    m_Pending.clear();
    // A dropped backlog that ends in a press still counts as held, but with key 0. Real keys have
    // a running number starting at 1, so the later release cannot match a control and click it.
    m_Held = phase == Phase::Down;
    m_Hovering = false;
    m_ActiveKey = 0;
    m_PressInTitle = false;
    m_Pointer = point;
    return;
  }
  m_Pending.push_back({phase, point});
}

// Takes queued events up to the second press or release and leaves the rest for later passes. With
// Down, Move, Up queued, this pass takes Down and Move and the next takes Up, so even a quick tap
// is seen as pressed for one pass.
void Gui::TakeInput() {
  if (!m_Held) m_ActiveKey = 0;  // A release is seen by one pass, then forgotten.
  m_Pressed = false;
  m_Released = false;
  m_ClickKey = 0;
  m_DragDelta = {};
  m_Wheel = m_PendingWheel;
  m_PendingWheel = {};

  size_t used = 0;
  for (; used < m_Pending.size(); ++used) {
    const PendingEvent& e = m_Pending[used];
    if (e.phase == Phase::Move) {
      // The step is measured from the old m_Pointer, so it must be added before the pointer moves.
      // Steps add up over the pass: 10 to 14 to 13 gives 3.
      if (m_Held) m_DragDelta += e.position - m_Pointer;
      m_Hovering = !m_Held;
      m_Pointer = e.position;
      continue;
    }
    if (m_Pressed || m_Released) break;  // One press or release a pass.
    if (e.phase == Phase::Down) {
      // A press while pressed ends the earlier one without a click.
      m_Held = true;
      m_Pressed = true;
      m_Pointer = e.position;
      // Movement from before the press belongs to an earlier drag and must not move the new
      // target.
      m_DragDelta = {};
      const Shown* target = ShownControlAt(e.position);
      // The control under the press stays active until the release, even when the pointer leaves
      // it, so a drag can go on outside its rectangle.
      m_ActiveKey = target != nullptr ? target->key : 0;
      m_PressInTitle =
          target != nullptr && target->kind == Kind::Window && Inside(target->titleBar, e.position);
      continue;
    }
    if (!m_Held) continue;  // A release without a press.
    m_DragDelta += e.position - m_Pointer;
    m_Pointer = e.position;
    m_Held = false;
    m_Hovering = false;  // A lifted finger hovers nowhere; a mouse hovers again once it moves.
    m_Released = true;
    const Shown* under = ShownControlAt(e.position);
    const bool clickable =
        under != nullptr && (under->kind == Kind::Button || under->kind == Kind::Toggle);
    // A click needs press and release on the same key; sliding off a button before letting go
    // cancels it.
    if (clickable && under->key == m_ActiveKey) m_ClickKey = m_ActiveKey;
  }
  m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(used));

  const Shown* hovered = m_Held || !m_Hovering ? nullptr : ShownControlAt(m_Pointer);
  // While held, nothing but the pressed control can be hot, so dragging across other buttons does
  // not light them up.
  m_HotKey = m_Held ? m_ActiveKey : (hovered != nullptr ? hovered->key : 0);

  m_WheelKey = 0;
  if (m_Wheel.x != 0.0f || m_Wheel.y != 0.0f) {
    // The innermost scroll view under the pointer, in the topmost window there.
    const Shown* under = ShownControlAt(m_Pointer);
    if (under != nullptr) {
      const uint32_t window = WindowOf(under->key);
      for (auto it = m_Shown.rbegin(); it != m_Shown.rend(); ++it) {
        if (WindowOf(it->key) == window && it->kind == Kind::ScrollView &&
            Inside(it->visible, m_Pointer)) {
          m_WheelKey = it->key;
          break;
        }
      }
    }
  }
}

// Finds the topmost window first, walking backwards because later windows lie on top, and then
// searches that window's controls alone. A control covered by another window is thus never hit.
// The id is cast to 32 unsigned bits to match the key's upper half, which also holds for negative
// ids.
const Gui::Shown* Gui::ShownControlAt(Vec2 point) const {
  const WindowShown* top = nullptr;
  for (auto it = m_ShownWindows.rbegin(); it != m_ShownWindows.rend(); ++it) {
    if (Inside(it->rect, point)) {
      top = &*it;
      break;
    }
  }
  if (top == nullptr) return nullptr;
  // Later entries are drawn inside earlier ones: the last hit is the innermost control.
  const uint32_t window = static_cast<uint32_t>(top->id);
  for (auto it = m_Shown.rbegin(); it != m_Shown.rend(); ++it) {
    if (WindowOf(it->key) == window && Inside(it->visible, point)) return &*it;
  }
  return nullptr;
}

// Looks up a control's entry from the last pass. A key that now belongs to another kind gives
// null, so a button that takes a toggle's place counts as new and does not inherit its press. If
// the cursor misses, a full scan finds the entry and sets the cursor just after it: a hit at index
// 7 makes the next try 8.
const Gui::Shown* Gui::FindShown(uint64_t key, Kind kind) {
  // Controls come in the same order every frame: try where the last one was found.
  if (m_ShownCursor < m_Shown.size() && m_Shown[m_ShownCursor].key == key) {
    const Shown& s = m_Shown[m_ShownCursor++];
    return s.kind == kind ? &s : nullptr;
  }
  for (size_t i = 0; i < m_Shown.size(); ++i) {
    if (m_Shown[i].key == key) {
      m_ShownCursor = i + 1;
      return m_Shown[i].kind == kind ? &m_Shown[i] : nullptr;
    }
  }
  return nullptr;
}

uint64_t Gui::NextKey() {
  // Keys depend on the order of declaration within a window. Adding or leaving out a keyed control
  // shifts the keys of those after it, which can break a press in progress. Labels, spaces, rows
  // and columns take no key.
  return (static_cast<uint64_t>(static_cast<uint32_t>(m_WindowId)) << 32) | ++m_Sequence;
}

// ---- Windows and groups ----

bool Gui::BeginWindow(int id, Rect& rect, std::string_view title, bool draggable) {
  if (!m_InPass) {
    Report(kOutsidePass, "windows can only be declared in the GUI pass (OnGUI)");
    return false;
  }
  if (m_Window >= 0) {
    Report(kNestedWindow, "a window cannot be declared inside another window");
    return false;
  }
  if (m_Items.size() >= kMaxItemsPerFrame) {
    Report(kTooMany, "too many GUI controls in one frame; the rest are not drawn");
    return false;
  }
  if (!IsFinite(rect) || rect.width < 0.0f || rect.height < 0.0f) {
    Report(kBadRect, "a window rectangle that is not a number or has a negative size was reset");
    // rect belongs to the caller, so the correction is written back. A non-finite rectangle
    // becomes all zeros, while a finite one keeps its position and just has negative sizes raised
    // to 0.
    rect = {IsFinite(rect) ? rect.x : 0.0f, IsFinite(rect) ? rect.y : 0.0f,
            IsFinite(rect) ? std::max(0.0f, rect.width) : 0.0f,
            IsFinite(rect) ? std::max(0.0f, rect.height) : 0.0f};
  }
  for (const WindowShown& w : m_BuildingWindows) {
    if (w.id == id) Report(kDuplicateWindow, "two windows share one id in a frame");
  }
  m_WindowId = id;
  m_Sequence = 0;
  // The window takes the first number after the reset, so its key ends in 1 whatever it contains,
  // and a title drag survives changes to its controls.
  const uint64_t key = NextKey();
  const bool dragged =
      draggable && m_ActiveKey == key && m_PressInTitle && FindShown(key, Kind::Window) != nullptr;
  if (dragged) {
    // The title bar always stays within reach.
    const float grip = std::min(rect.width, Px(40.0f));
    rect.x = Clamp(rect.x + m_DragDelta.x, grip - rect.width, m_ScreenSize.x - grip);
    rect.y = Clamp(rect.y + m_DragDelta.y, 0.0f, std::max(0.0f, m_ScreenSize.y - TitleHeight()));
  }
  const int item = AddItem(Kind::Window, {});
  Item& window = m_Items[static_cast<size_t>(item)];
  window.rect = rect;
  window.key = key;
  window.color = m_Skin.titleText;
  window.text = CopyText(title, window.textLength);
  m_Window = item;
  m_Stack.push_back(item);
  m_BuildingWindows.push_back({id, rect});
  return true;
}

void Gui::EndWindow() {
  if (m_Window < 0) {
    Report(kUnbalanced, "EndWindow without a window");
    return;
  }
  if (m_Stack.size() > 1 || m_Skipped > 0) {
    Report(kUnclosed, "a row, column or scroll view was still open at the end of a window");
  }
  ResolveWindow(m_Window);
  // Groups still open are dropped together with the window, so the next window starts with an
  // empty stack and gets no parent.
  m_Stack.clear();
  m_Skipped = 0;
  m_Window = -1;
}

void Gui::BeginHorizontal(GuiOptions options) {
  // CanAdd must be asked first: CanNest counts a refused group as skipped, and that count should
  // cover only groups whose End call will reach it.
  if (!CanAdd() || !CanNest()) return;
  OpenGroup(AddItem(Kind::Horizontal, options));
}

void Gui::EndHorizontal() { CloseGroup(Kind::Horizontal); }

void Gui::BeginVertical(GuiOptions options) {
  if (!CanAdd() || !CanNest()) return;
  OpenGroup(AddItem(Kind::Vertical, options));
}

void Gui::EndVertical() { CloseGroup(Kind::Vertical); }

// Returns the corrected position, which the caller must pass in again next pass for scrolling to
// add up. The limits come from the last pass's layout, since the contents of this one are not
// declared yet.
Vec2 Gui::BeginScrollView(Vec2 position, GuiOptions options) {
  if (!IsFinite(position)) position = {};
  if (!CanAdd() || !CanNest()) return position;
  const uint64_t key = NextKey();
  const Shown* shown = FindShown(key, Kind::ScrollView);
  if (shown != nullptr) {
    // Dragging moves the contents with the finger; the wheel scrolls by notches.
    if (m_ActiveKey == key) position -= m_DragDelta;
    if (m_WheelKey == key) position -= m_Wheel * Px(m_Skin.wheelStep);
    // Contents 500 wide in a viewport of 200 allow 0 to 300; contents that fit allow just 0.
    position.x = Clamp(position.x, 0.0f, std::max(0.0f, shown->content.x - shown->viewport.x));
    position.y = Clamp(position.y, 0.0f, std::max(0.0f, shown->content.y - shown->viewport.y));
  } else {
    // Without an earlier layout the far limit is unknown, so only negative values are cut off.
    position.x = std::max(0.0f, position.x);
    position.y = std::max(0.0f, position.y);
  }
  const int item = AddItem(Kind::ScrollView, options);
  Item& view = m_Items[static_cast<size_t>(item)];
  view.key = key;
  view.scroll = position;
  OpenGroup(item);
  return position;
}

void Gui::EndScrollView() { CloseGroup(Kind::ScrollView); }

// ---- Controls ----

void Gui::Label(std::string_view text, GuiOptions options) { Label(text, m_ContentColor, options); }

void Gui::Label(std::string_view text, Color color, GuiOptions options) {
  if (!CanAdd()) return;
  const int index = AddItem(Kind::Label, options);
  Item& item = m_Items[static_cast<size_t>(index)];
  item.color = color;
  // A label wraps only when it may expand in width.
  item.wrap = options.expandWidth;
  item.text = CopyText(text, item.textLength);
}

bool Gui::Button(const GuiContent& content, GuiOptions options) {
  return AddControl(Kind::Button, false, content, options);
}

bool Gui::Toggle(bool value, const GuiContent& content, GuiOptions options) {
  // The caller owns the state: a click returns the flipped value, which must be stored and passed
  // in next pass.
  return AddControl(Kind::Toggle, value, content, options) ? !value : value;
}

bool Gui::AddControl(Kind kind, bool on, const GuiContent& content, const GuiOptions& options) {
  if (!CanAdd()) return false;
  const uint64_t key = NextKey();
  // Input was matched against the last pass, so a control missing there, or there as another kind,
  // cannot be hot, pressed or clicked.
  const bool shown = FindShown(key, kind) != nullptr;
  const int index = AddItem(kind, options);
  Item& item = m_Items[static_cast<size_t>(index)];
  const bool clicked = shown && Clicked(key);
  item.key = key;
  item.on = clicked ? !on : on;  // A toggle shows its new state in the pass that flips it.
  item.color = m_ContentColor;
  item.hot = shown && m_HotKey == key;
  item.pressed = shown && m_Held && m_ActiveKey == key;
  item.text = CopyText(content.text, item.textLength);
  if (item.hot && !content.tooltip.empty()) {
    m_TooltipItem = index;
    m_TooltipText = CopyText(content.tooltip, m_TooltipLength);
  }
  return clicked;
}

void Gui::Space(float pixels) {
  if (!CanAdd()) return;
  const int index = AddItem(Kind::Space, {false, false, 0.0f, 0.0f});
  m_Items[static_cast<size_t>(index)].amount =
      std::isfinite(pixels) ? std::max(0.0f, pixels) : 0.0f;
}

// ---- Building helpers ----

bool Gui::CanAdd() {
  if (!m_InPass) {
    Report(kOutsidePass, "GUI controls can only be declared in the GUI pass (OnGUI)");
    return false;
  }
  if (m_Window < 0) {
    Report(kOutsideWindow, "GUI controls must be declared inside a window");
    return false;
  }
  if (m_Items.size() >= kMaxItemsPerFrame) {
    Report(kTooMany, "too many GUI controls in one frame; the rest are not drawn");
    return false;
  }
  return true;
}

bool Gui::CanNest() {
  // A refused group is counted rather than opened, so that its End call can be paired off in
  // CloseGroup. Its children land in the innermost group that is open.
  if (m_Stack.size() < static_cast<size_t>(kMaxNesting)) return true;
  Report(kTooDeep,
         "GUI rows, columns and scroll views nest too deep; the inner ones are flattened");
  ++m_Skipped;
  return false;
}

// Appends an item and links it as the last child of the open group. Links are indices because
// m_Items may move as it grows. If parent 0 gets items 1 and 2, its firstChild is 1, item 1's next
// is 2 and lastChild is 2.
int Gui::AddItem(Kind kind, const GuiOptions& options) {
  const int index = static_cast<int>(m_Items.size());
  Item& item = m_Items.emplace_back();
  item.kind = kind;
  item.options = options;
  if (!std::isfinite(item.options.width) || item.options.width < 0.0f) item.options.width = 0.0f;
  if (!std::isfinite(item.options.height) || item.options.height < 0.0f) item.options.height = 0.0f;
  if (!m_Stack.empty()) {
    const int parent = m_Stack.back();
    item.parent = parent;
    Item& p = m_Items[static_cast<size_t>(parent)];
    if (p.lastChild >= 0) {
      m_Items[static_cast<size_t>(p.lastChild)].next = index;
    } else {
      p.firstChild = index;
    }
    p.lastChild = index;
  }
  return index;
}

void Gui::OpenGroup(int item) { m_Stack.push_back(item); }

void Gui::CloseGroup(Kind kind) {
  if (!CanAdd()) return;
  // Skipped groups are the innermost ones, so their End calls arrive first and must be used up
  // before a real group is popped.
  if (m_Skipped > 0) {
    --m_Skipped;
    return;
  }
  // The bottom entry is the window itself, which EndWindow removes, so at least two entries are
  // needed here.
  if (m_Stack.size() < 2 || m_Items[static_cast<size_t>(m_Stack.back())].kind != kind) {
    Report(kUnbalanced, "a row, column or scroll view was ended that was not the open one");
    return;
  }
  m_Stack.pop_back();
}

// Returns an offset into m_Chars, not a pointer, because later appends may move the buffer. If the
// limit falls between the two bytes of "é", text[n] is a continuation byte and n steps back to
// leave the whole character out.
uint32_t Gui::CopyText(std::string_view text, uint32_t& length) {
  size_t n = std::min(text.size(), kMaxLabelBytes);
  // Never cut a UTF-8 character in two.
  while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  // Text that would push offsets past 32 bits is stored as empty.
  if (m_Chars.size() + n > std::numeric_limits<uint32_t>::max()) n = 0;
  const auto offset = static_cast<uint32_t>(m_Chars.size());
  m_Chars.append(text.data(), n);
  length = static_cast<uint32_t>(n);
  return offset;
}

void Gui::Report(Misuse misuse, const char* message) {
  // Once per kind: a GUI pass runs every frame and would repeat it sixty times a second.
  if ((m_Reported & misuse) != 0) return;
  m_Reported |= misuse;
  Log::Error(std::string("GUI: ") + message);
}

}  // namespace eng
