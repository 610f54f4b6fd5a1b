// The engine's immediate-mode GUI: developer windows of labels, buttons, toggles
// and scroll views, declared anew each frame from components' OnGUI and laid out
// automatically. It draws into its own layer, above everything the scene draws.
//
// Coordinates are screen pixels with the origin at the top-left and Y down; an
// eng::Rect passed to or returned by the GUI names its top-left corner. The layer
// it hands to the draw list is converted to the draw list's bottom-left, Y-up pixels.
//
// A frame: the engine calls BeginFrame, runs the scene's GUI pass, then EndFrame;
// the app appends Layer() after the scene's draw list with AppendTo.
//
// What the player touches is judged against what the previous frame drew: a
// control is pressed when the press lands on the rectangle it was shown at, and
// clicked when the release comes back over it. Each frame the GUI takes in at most
// one press or release, so a tap that starts and ends within one frame still
// clicks (a frame later). A press on any window the previous frame showed belongs
// to the GUI: the scene never hears it (see PointerOverlay in input/Input.h).
//
// Sections:
//   GuiContent, GuiOptions, GuiSkin   what a control shows and how it is laid out
//   Gui: frame                         BeginFrame, EndFrame, AppendTo, wheel input
//   Gui: windows and groups            Window, BeginHorizontal, BeginScrollView, ...
//   Gui: controls                      Label, Button, Toggle, Space, content colour
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gui/TextSizeCache.h"
#include "platform/input/Input.h"
#include "platform/scene/DrawList.h"

namespace eng {

class Engine;

// A caption and the tooltip shown while the control is hovered or pressed. The GUI
// copies both during the call, so they may point at temporaries.
struct GuiContent {
  std::string_view text;
  std::string_view tooltip;

  constexpr GuiContent() = default;
  constexpr GuiContent(const char* caption) : text(caption) {}
  constexpr GuiContent(std::string_view caption) : text(caption) {}
  GuiContent(const std::string& caption) : text(caption) {}
  constexpr GuiContent(std::string_view caption, std::string_view tip)
      : text(caption), tooltip(tip) {}
};

// How one control or group takes space in its parent.
struct GuiOptions {
  // Take the parent's full width in a column, a share of the spare width in a row.
  // A label that expands wraps its text at that width.
  bool expandWidth = true;
  // Take a share of the spare height of the enclosing column (scroll views do).
  bool expandHeight = false;
  // Fixed sizes in pixels; 0 keeps the measured size.
  float width = 0.0f;
  float height = 0.0f;
};

// The look, in pixels for a 640-pixel-wide screen; the GUI scales it by the screen
// width so that the console reads the same on every phone.
struct GuiSkin {
  float fontSize = 20.0f;
  float padding = 6.0f;        // Inside buttons and toggles, around the caption.
  float spacing = 4.0f;        // Between neighbours in a row or column.
  float windowPadding = 6.0f;  // Between a window's edge and its contents.
  float scrollbarWidth = 8.0f;
  float wheelStep = 40.0f;  // Pixels one wheel notch scrolls.

  Color window{0.08f, 0.08f, 0.1f, 0.88f};
  Color titleBar{0.2f, 0.2f, 0.25f, 0.95f};
  Color titleText = Color::White();
  Color button{0.3f, 0.3f, 0.34f, 1.0f};
  Color buttonHover{0.38f, 0.38f, 0.44f, 1.0f};
  Color buttonPressed{0.5f, 0.5f, 0.58f, 1.0f};
  Color toggleBox{0.22f, 0.22f, 0.26f, 1.0f};
  Color toggleCheck{0.35f, 0.75f, 1.0f, 1.0f};
  Color scrollTrack{1.0f, 1.0f, 1.0f, 0.08f};
  Color scrollThumb{1.0f, 1.0f, 1.0f, 0.35f};
  Color tooltip{0.16f, 0.16f, 0.12f, 0.95f};
  Color tooltipText{1.0f, 1.0f, 0.85f, 1.0f};
};

class Gui final : private PointerOverlay {
 public:
  // The most one label shows; longer texts are cut at a character boundary.
  static constexpr size_t kMaxLabelBytes = 8192;
  // Beyond this many controls in one frame, further calls draw nothing.
  static constexpr size_t kMaxItemsPerFrame = 100000;
  static constexpr int kMaxNesting = 32;

  // Registers itself as the input's pointer overlay.
  explicit Gui(Engine& engine);
  ~Gui() override;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // ---- Frame ----

  void BeginFrame();
  void EndFrame();
  // What the last GUI pass drew (bottom-left, Y-up pixels), valid until the next pass.
  const DrawList& Layer() const { return m_Layer; }
  // Appends Layer() to `list`; call it after the scene's items, so the GUI is on top.
  void AppendTo(DrawList& list) const;
  // A mouse wheel or trackpad scroll in notches (positive y scrolls towards the top);
  // it goes to the scroll view under the pointer in the next GUI pass.
  void QueueWheel(Vec2 notches);

  GuiSkin& Skin() { return m_Skin; }
  // Skin pixels to screen pixels.
  float Scale() const { return m_Scale; }
  // True when the previous frame showed a GUI window at this screen point (Y up).
  bool IsOverWindow(Vec2 screen) const;
  // The tooltip the last pass showed, or empty.
  std::string_view ShownTooltip() const { return m_ShownTooltip; }

  // ---- Windows and groups ----

  // A window at `rect` with a title bar; `content(id)` declares what is inside. Returns
  // the rectangle to pass next frame (moved when a draggable window is dragged by its
  // title bar).
  template <class Fn>
  Rect Window(int id, Rect rect, std::string_view title, Fn&& content, bool draggable = true) {
    if (!BeginWindow(id, rect, title, draggable)) return rect;
    content(id);
    EndWindow();
    return rect;
  }
  // The same in two calls; BeginWindow updates `rect` and returns false (with a logged
  // error) when no window could be opened, and then EndWindow must not be called.
  bool BeginWindow(int id, Rect& rect, std::string_view title, bool draggable);
  void EndWindow();

  // Controls between these sit side by side.
  void BeginHorizontal(GuiOptions options = {});
  void EndHorizontal();
  void BeginVertical(GuiOptions options = {});
  void EndVertical();

  // A clipped column that scrolls by dragging its contents or by the wheel. Returns the
  // scroll offset (pixels from the content's top-left) to store and pass next frame.
  Vec2 BeginScrollView(Vec2 position, GuiOptions options = {true, true, 0.0f, 0.0f});
  void EndScrollView();

  // ---- Controls ----

  // Text in the content colour (or the given one).
  void Label(std::string_view text, GuiOptions options = {});
  void Label(std::string_view text, Color color, GuiOptions options = {});
  // True in the pass that sees the release over the button it was pressed on.
  bool Button(const GuiContent& content, GuiOptions options = {});
  // The value, flipped in the pass that sees a click on it.
  bool Toggle(bool value, const GuiContent& content, GuiOptions options = {});
  // Empty space along the enclosing row or column.
  void Space(float pixels);

  // The colour of captions and labels drawn from now on; white at each frame's start.
  void SetContentColor(Color color) { m_ContentColor = color; }
  Color ContentColor() const { return m_ContentColor; }

 private:
  enum class Kind : uint8_t {
    Window,
    Vertical,
    Horizontal,
    ScrollView,
    Label,
    Button,
    Toggle,
    Space
  };

  // One entry of this frame's layout tree.
  struct Item {
    Kind kind = Kind::Vertical;
    int parent = -1;
    int firstChild = -1;
    int lastChild = -1;
    int next = -1;
    GuiOptions options;
    uint32_t text = 0;  // Slice of m_Chars.
    uint32_t textLength = 0;
    Color color;
    uint64_t key = 0;  // Controls that take input.
    bool hot = false;
    bool pressed = false;
    bool on = false;
    bool wrap = false;
    bool expandsHeight = false;  // Itself or something inside it.
    float amount = 0.0f;         // Spaces: their length.
    float textWidth = 0.0f;      // Labels: the text's unwrapped width.
    Vec2 natural;
    float minWidth = 0.0f;
    float contentMin = 0.0f;  // Scroll views: the narrowest their contents can be.
    Rect rect;                // Top-left GUI pixels.
    Vec2 scroll;              // Scroll views: the offset drawn.
    Vec2 content;             // Scroll views: the size of what scrolls.
  };

  // A control as a frame showed it, for judging the next frame's input.
  struct Shown {
    uint64_t key = 0;
    Kind kind = Kind::Window;
    Rect visible;   // Its rectangle cut to what was visible of it.
    Rect titleBar;  // Windows only.
    Vec2 viewport;  // Scroll views only.
    Vec2 content;
  };

  struct WindowShown {
    int id = 0;
    Rect rect;
  };

  struct TextRef {
    size_t layerIndex;
    uint32_t text;
    uint32_t length;
  };

  struct PendingEvent {
    Phase phase;
    Vec2 position;  // GUI pixels.
  };

  enum Misuse : uint32_t {
    kOutsidePass = 1u << 0,
    kOutsideWindow = 1u << 1,
    kNestedWindow = 1u << 2,
    kUnbalanced = 1u << 3,
    kUnclosed = 1u << 4,
    kTooDeep = 1u << 5,
    kTooMany = 1u << 6,
    kDuplicateWindow = 1u << 7,
    kBadRect = 1u << 8,
  };

  // PointerOverlay
  bool CapturesPress(Vec2 screen) override;
  void OnPointerEvent(Phase phase, Vec2 screen) override;

  // Input (Gui.cpp)
  void TakeInput();
  const Shown* ShownControlAt(Vec2 point) const;
  const Shown* FindShown(uint64_t key, Kind kind);
  uint64_t NextKey();
  bool Clicked(uint64_t key) const { return key != 0 && key == m_ClickKey; }

  // Building (Gui.cpp)
  bool CanAdd();
  bool CanNest();
  bool AddControl(Kind kind, bool on, const GuiContent& content, const GuiOptions& options);
  int AddItem(Kind kind, const GuiOptions& options);
  void OpenGroup(int item);
  void CloseGroup(Kind kind);
  uint32_t CopyText(std::string_view text, uint32_t& length);
  void Report(Misuse misuse, const char* message);
  // Between the draw list's bottom-left, Y-up pixels and the GUI's top-left, Y-down ones.
  Vec2 ToGui(Vec2 screen) const { return {screen.x, m_ScreenSize.y - screen.y}; }
  Rect ToDraw(const Rect& r) const {
    return {r.x, m_ScreenSize.y - r.y - r.height, r.width, r.height};
  }

  // Layout and drawing (GuiLayout.cpp)
  void ResolveWindow(int window);
  void MeasureWidth(int item);
  void AssignWidth(int item, float width);
  void MeasureHeight(int item);
  void Place(int item, float x, float y, float height);
  void Emit(int item, const Rect& clip);
  void EmitChildren(int item, const Rect& clip);
  void RecordShown(const Item& item, const Rect& clip);
  void EmitTooltip();
  void EmitQuad(const Rect& rect, Color color, const Rect& clip);
  void EmitText(uint32_t text, uint32_t length, const Rect& rect, Color color, TextAnchor anchor,
                bool wrap, const Rect& clip);
  Vec2 MeasureText(uint32_t text, uint32_t length, float wrapWidth);
  TextStyle Style() const;
  float Px(float skinPixels) const { return skinPixels * m_Scale; }
  float LineHeight() const { return m_LineHeight; }
  float TitleHeight() const { return m_LineHeight + Px(m_Skin.padding); }

  Engine& m_Engine;
  GuiSkin m_Skin;
  float m_Scale = 1.0f;
  float m_LineHeight = 0.0f;
  Vec2 m_ScreenSize;

  // This frame.
  bool m_InPass = false;
  std::vector<Item> m_Items;
  std::vector<int> m_Stack;  // Open window and groups.
  int m_Window = -1;
  int m_WindowId = 0;
  uint32_t m_Sequence = 0;  // Controls declared in the open window.
  int m_Skipped = 0;        // Groups not opened (too deep) whose End is still to come.
  std::string m_Chars;      // Every caption, label and tooltip of the frame.
  std::string m_Scratch;    // One text at a time, for the measurer.
  TextSizeCache m_TextSizes;
  Color m_ContentColor = Color::White();
  int m_TooltipItem = -1;
  uint32_t m_TooltipText = 0;
  uint32_t m_TooltipLength = 0;
  std::vector<Shown> m_Building;
  std::vector<WindowShown> m_BuildingWindows;

  // What the last finished pass showed.
  std::vector<Shown> m_Shown;
  std::vector<WindowShown> m_ShownWindows;
  size_t m_ShownCursor = 0;
  std::string m_ShownTooltip;

  // The layer.
  DrawList m_Layer;
  std::vector<TextRef> m_LayerTexts;
  std::vector<std::string> m_DrawTexts;

  // Pointer, as far as the GUI has taken it in.
  std::vector<PendingEvent> m_Pending;
  Vec2 m_Pointer;
  Vec2 m_DragDelta;
  bool m_Held = false;
  bool m_Hovering = false;  // Moved without a press since the last release.
  bool m_Pressed = false;   // This pass took in a press.
  bool m_Released = false;  // This pass took in a release.
  bool m_PressInTitle = false;
  uint64_t m_ActiveKey = 0;
  uint64_t m_ClickKey = 0;
  uint64_t m_HotKey = 0;
  uint64_t m_WheelKey = 0;
  Vec2 m_Wheel;
  Vec2 m_PendingWheel;

  uint32_t m_Reported = 0;
};

}  // namespace eng
