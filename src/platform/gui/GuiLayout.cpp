// Layout and drawing of a finished window. Once a window's contents are declared its
// tree is laid out in four walks: natural widths bottom-up, widths top-down (rows share
// their spare width among controls that expand), heights bottom-up (wrapped labels are
// measured at their final width), then heights and positions top-down (columns share
// their spare height among what expands, scroll views first of all). Drawing follows in
// tree order, each item clipped to its window and scroll view.
//
// Sections: insets and helpers · widths · heights and positions · drawing.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/scene/TextMeasurer.h"

namespace eng {

namespace {

// Distances in screen pixels to take off each side of a rectangle. Brace initialisers fill them as
// left, top, right, bottom, so that order must stay.
struct Insets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// Negative sizes count as empty too, so the result of an intersection can be tested directly.
bool IsEmpty(const Rect& r) { return r.width <= 0.0f || r.height <= 0.0f; }

// The size stops at zero, but the corner still moves by the full left and top inset: a width of 10
// with 6 off each side gives width 0 at x + 6.
Rect Inset(const Rect& r, const Insets& in) {
  return {r.x + in.left, r.y + in.top, std::max(0.0f, r.width - in.left - in.right),
          std::max(0.0f, r.height - in.top - in.bottom)};
}

}  // namespace

// ---- Insets and helpers ----

TextStyle Gui::Style() const { return {Px(m_Skin.fontSize), false, 1.0f}; }

// The text is named by its offset into m_Chars rather than by a pointer, because that string can
// move as captions are added. The view made here must not outlive the call. A wrapWidth of 0 asks
// for the unwrapped size.
Vec2 Gui::MeasureText(uint32_t text, uint32_t length, float wrapWidth) {
  const std::string_view view(m_Chars.data() + text, length);
  Vec2 size = m_TextSizes.Measure(view, Style(), wrapWidth, m_Scratch);
  size.y = std::max(size.y, LineHeight());  // An empty label still takes a line.
  return size;
}

// The walks must run in this order, as each reads what the one before stored. The window's own
// rect has to be filled in beforehand: it sets the size outright, and the window's measured
// natural size is not used for it.
void Gui::ResolveWindow(int window) {
  MeasureWidth(window);
  Item& w = m_Items[static_cast<size_t>(window)];
  AssignWidth(window, w.rect.width);
  MeasureHeight(window);
  Place(window, w.rect.x, w.rect.y, w.rect.height);
  // Clipping starts from the whole screen in GUI pixels, and windows and scroll views narrow it on
  // the way down.
  Emit(window, {0.0f, 0.0f, m_ScreenSize.x, m_ScreenSize.y});
}

// ---- Widths ----

void Gui::MeasureWidth(int index) {
  // Children are measured before their parent is summed up. The reference survives the recursion
  // because the layout walks add no items, so m_Items does not reallocate.
  Item& item = m_Items[static_cast<size_t>(index)];
  const float pad = Px(m_Skin.padding);
  const float spacing = Px(m_Skin.spacing);
  const bool inRow =
      item.parent >= 0 && m_Items[static_cast<size_t>(item.parent)].kind == Kind::Horizontal;
  switch (item.kind) {
    case Kind::Label: {
      // The unwrapped height stands until the label turns out narrower than its text.
      item.natural = MeasureText(item.text, item.textLength, 0.0f);
      item.textWidth = item.natural.x;
      // A wrapping label may shrink to one font size, but a shorter text keeps its own width as
      // the minimum: at 20 pixels, a 300-pixel text gets 20 and a 12-pixel text gets 12.
      item.minWidth = item.wrap ? std::min(item.natural.x, Px(m_Skin.fontSize)) : item.natural.x;
      break;
    }
    case Kind::Button:
      item.natural.x = MeasureText(item.text, item.textLength, 0.0f).x + 2.0f * pad;
      item.minWidth = item.natural.x;
      break;
    case Kind::Toggle:
      // The box is one line high and wide, and the three paddings go before the box, between box
      // and caption, and after the caption. Emit places them the same way, so change both
      // together.
      item.natural.x = MeasureText(item.text, item.textLength, 0.0f).x + LineHeight() + 3.0f * pad;
      item.minWidth = item.natural.x;
      break;
    case Kind::Space:
      // A space counts only along its parent's direction; MeasureHeight does the opposite test.
      item.natural.x = inRow ? item.amount : 0.0f;
      item.minWidth = item.natural.x;
      break;
    case Kind::Horizontal: {
      float natural = 0.0f;
      float min = 0.0f;
      int count = 0;
      // The wish to expand climbs from children to their group, so a scroll view nested in a row
      // or column makes that group grow as well.
      bool expands = item.options.expandHeight;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        MeasureWidth(c);
        const Item& child = m_Items[static_cast<size_t>(c)];
        natural += child.natural.x;
        min += child.minWidth;
        expands = expands || child.expandsHeight;
        ++count;
      }
      const float gaps = count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
      item.natural.x = natural + gaps;
      item.minWidth = min + gaps;
      item.expandsHeight = expands;
      break;
    }
    case Kind::Window:
    case Kind::Vertical:
    case Kind::ScrollView: {
      float natural = 0.0f;
      float min = 0.0f;
      bool expands = item.options.expandHeight;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        MeasureWidth(c);
        const Item& child = m_Items[static_cast<size_t>(c)];
        natural = std::max(natural, child.natural.x);
        min = std::max(min, child.minWidth);
        expands = expands || child.expandsHeight;
      }
      if (item.kind == Kind::ScrollView) {
        // Its contents scroll: outside, it needs little room of its own.
        const float bar = Px(m_Skin.scrollbarWidth);
        // Kept apart from minWidth, which is what the parent sees; AssignWidth uses this one to
        // decide how wide the scrolling contents must be.
        item.contentMin = min;
        item.natural.x = natural + bar;
        item.minWidth = 4.0f * bar;
        // Only the view's own option counts here: expanding contents grow inside the view without
        // making the view itself grow.
        item.expandsHeight = item.options.expandHeight;
      } else {
        item.natural.x = natural;
        item.minWidth = min;
        item.expandsHeight = expands;
      }
      break;
    }
  }
  // With natural and minimum width equal, a fixed-size item gives nothing to a row's shrinking and
  // keeps its width in a narrower column.
  if (item.options.width > 0.0f) {
    item.natural.x = item.options.width;
    item.minWidth = item.options.width;
  }
  // A fixed height also cancels expansion passed up from the children.
  if (item.options.height > 0.0f) item.expandsHeight = false;
}

void Gui::AssignWidth(int index, float width) {
  Item& item = m_Items[static_cast<size_t>(index)];
  item.rect.width = width;
  const float spacing = Px(m_Skin.spacing);
  float inner = width;
  if (item.kind == Kind::Window) inner = std::max(0.0f, width - 2.0f * Px(m_Skin.windowPadding));
  if (item.kind == Kind::ScrollView) {
    // Room for the vertical bar is always kept, so contents do not jump when it appears.
    inner = std::max(std::max(0.0f, width - Px(m_Skin.scrollbarWidth)), item.contentMin);
    item.content.x = inner;
  }
  switch (item.kind) {
    case Kind::Window:
    case Kind::Vertical:
    case Kind::ScrollView:
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        const Item& child = m_Items[static_cast<size_t>(c)];
        // In a column the minimum width wins over the available one, so a child can stick out of
        // its parent and is then cut by the clip.
        const float w = child.options.expandWidth && child.options.width <= 0.0f
                            ? std::max(inner, child.minWidth)
                            : std::max(std::min(child.natural.x, inner), child.minWidth);
        AssignWidth(c, w);
      }
      break;
    case Kind::Horizontal: {
      float natural = 0.0f;
      float slack = 0.0f;
      int count = 0;
      int expanders = 0;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        const Item& child = m_Items[static_cast<size_t>(c)];
        natural += child.natural.x;
        slack += child.natural.x - child.minWidth;
        // GuiOptions expands by default, so spaces are ruled out by kind to keep their exact
        // length.
        if (child.options.expandWidth && child.options.width <= 0.0f && child.kind != Kind::Space) {
          ++expanders;
        }
        ++count;
      }
      const float gaps = count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
      // Negative when the natural widths and gaps do not fit. The sign picks either share or
      // shrink, so the two are never both in effect.
      const float spare = inner - natural - gaps;
      // Spare width goes to the controls that expand; a shortfall is taken from those that
      // can shrink (wrapping labels, scroll views), in proportion to what each can give.
      const float share =
          spare > 0.0f && expanders > 0 ? spare / static_cast<float>(expanders) : 0.0f;
      // The fraction of its slack each child gives up. Naturals of 100 and 200 with minimums of
      // 100 and 20 in 240 pixels, ignoring gaps, lack 60 of a slack of 180: the fraction is 1/3
      // and the second child becomes 140. Past 1 the row overflows instead.
      const float shrink = spare < 0.0f && slack > 0.0f ? std::min(1.0f, -spare / slack) : 0.0f;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        const Item& child = m_Items[static_cast<size_t>(c)];
        const bool expands =
            child.options.expandWidth && child.options.width <= 0.0f && child.kind != Kind::Space;
        float w = child.natural.x;
        if (expands) w += share;
        w -= (child.natural.x - child.minWidth) * shrink;
        AssignWidth(c, w);
      }
      break;
    }
    default:
      break;
  }
}

// ---- Heights and positions ----

void Gui::MeasureHeight(int index) {
  // Needs the final rect.width from AssignWidth, since a wrapped label's height depends on it.
  Item& item = m_Items[static_cast<size_t>(index)];
  const float pad = Px(m_Skin.padding);
  const float spacing = Px(m_Skin.spacing);
  const bool inRow =
      item.parent >= 0 && m_Items[static_cast<size_t>(item.parent)].kind == Kind::Horizontal;
  switch (item.kind) {
    case Kind::Label:
      // A label that fits keeps the height MeasureWidth stored, which saves a second measurement.
      if (item.wrap && item.textWidth > item.rect.width) {
        item.natural.y = MeasureText(item.text, item.textLength, item.rect.width).y;
      }
      break;
    case Kind::Button:
    case Kind::Toggle:
      item.natural.y = MeasureText(item.text, item.textLength, 0.0f).y + 2.0f * pad;
      break;
    case Kind::Space:
      item.natural.y = inRow ? 0.0f : item.amount;
      break;
    case Kind::Horizontal: {
      float tallest = 0.0f;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        MeasureHeight(c);
        tallest = std::max(tallest, m_Items[static_cast<size_t>(c)].natural.y);
      }
      item.natural.y = tallest;
      break;
    }
    case Kind::Window:
    case Kind::Vertical:
    case Kind::ScrollView: {
      float sum = 0.0f;
      int count = 0;
      for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
        MeasureHeight(c);
        sum += m_Items[static_cast<size_t>(c)].natural.y;
        ++count;
      }
      if (count > 1) sum += spacing * static_cast<float>(count - 1);
      if (item.kind == Kind::ScrollView) {
        // The full height is kept for scrolling, while the view asks its parent for just two
        // lines. It gets more from a fixed height or from the spare height shared out in Place.
        item.content.y = sum;
        item.natural.y = 2.0f * LineHeight();
      } else {
        item.natural.y = sum;
      }
      break;
    }
  }
  if (item.options.height > 0.0f) item.natural.y = item.options.height;
}

void Gui::Place(int index, float x, float y, float height) {
  Item& item = m_Items[static_cast<size_t>(index)];
  item.rect.x = x;
  item.rect.y = y;
  item.rect.height = height;
  const float spacing = Px(m_Skin.spacing);

  if (item.kind == Kind::Horizontal) {
    float cx = x;
    for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
      const Item& child = m_Items[static_cast<size_t>(c)];
      // A child that expands fills the row; the others are capped at the row's height and centred,
      // so a 20-pixel child in a 40-pixel row starts 10 pixels down.
      const float h = child.expandsHeight ? height : std::min(child.natural.y, height);
      const float w = child.rect.width;
      Place(c, cx, y + (height - h) * 0.5f, h);
      cx += w + spacing;
    }
    return;
  }
  if (item.kind != Kind::Window && item.kind != Kind::Vertical && item.kind != Kind::ScrollView) {
    return;
  }

  float top = y;
  float left = x;
  float inner = height;
  if (item.kind == Kind::Window) {
    const float pad = Px(m_Skin.windowPadding);
    // These offsets must match the inset Emit clips a window's contents to, or the first row would
    // be cut or leave a gap.
    top += TitleHeight() + pad;
    left += pad;
    inner = std::max(0.0f, height - TitleHeight() - 2.0f * pad);
  }
  if (item.kind == Kind::ScrollView) {
    const float viewportWidth = std::max(0.0f, item.rect.width - Px(m_Skin.scrollbarWidth));
    const float maxX = std::max(0.0f, item.content.x - viewportWidth);
    const float maxY = std::max(0.0f, item.content.y - height);
    // The offset can be limited only now that the content size is known. When contents shrink, an
    // old offset is pulled back: 500 pixels in a view of 200 allow at most 300.
    item.scroll = {Clamp(item.scroll.x, 0.0f, maxX), Clamp(item.scroll.y, 0.0f, maxY)};
    left -= item.scroll.x;
    top -= item.scroll.y;
    // Contents shorter than the view leave spare height for their expanding children; taller ones
    // leave none and scroll.
    inner = std::max(height, item.content.y);
  }

  float sum = 0.0f;
  int count = 0;
  int expanders = 0;
  for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
    const Item& child = m_Items[static_cast<size_t>(c)];
    sum += child.natural.y;
    if (child.expandsHeight) ++expanders;
    ++count;
  }
  if (count > 1) sum += spacing * static_cast<float>(count - 1);
  const float spare = inner - sum;
  // Expanding children get this on top of their natural height. Three children of 40 with gaps of
  // 4 take 128 of 300, so two that expand gain 86 each. A column that is too short shrinks nobody
  // and overflows.
  const float share = spare > 0.0f && expanders > 0 ? spare / static_cast<float>(expanders) : 0.0f;
  float cy = top;
  for (int c = item.firstChild; c >= 0; c = m_Items[static_cast<size_t>(c)].next) {
    const Item& child = m_Items[static_cast<size_t>(c)];
    const float h = child.natural.y + (child.expandsHeight ? share : 0.0f);
    Place(c, left, cy, h);
    cy += h + spacing;
  }
}

// ---- Drawing ----

void Gui::Emit(int index, const Rect& clip) {
  const Item& item = m_Items[static_cast<size_t>(index)];
  const float pad = Px(m_Skin.padding);
  switch (item.kind) {
    case Kind::Window: {
      const Rect visible = clip.Intersect(item.rect);
      const Rect title{item.rect.x, item.rect.y, item.rect.width,
                       std::min(TitleHeight(), item.rect.height)};
      RecordShown(item, visible);
      // Relies on RecordShown having just added this window's entry; EmitChildren appends more, so
      // this must come before it.
      m_Building.back().titleBar = visible.Intersect(title);
      EmitQuad(item.rect, m_Skin.window, visible);
      EmitQuad(title, m_Skin.titleBar, visible);
      EmitText(item.text, item.textLength, title, item.color, TextAnchor::MiddleCenter, false,
               visible);
      const float wp = Px(m_Skin.windowPadding);
      EmitChildren(index, visible.Intersect(Inset(item.rect, {wp, TitleHeight() + wp, wp, wp})));
      break;
    }
    case Kind::Vertical:
    case Kind::Horizontal:
      EmitChildren(index, clip);
      break;
    case Kind::ScrollView: {
      const float bar = Px(m_Skin.scrollbarWidth);
      const Rect viewport{item.rect.x, item.rect.y, std::max(0.0f, item.rect.width - bar),
                          item.rect.height};
      // The recorded rectangle includes the scrollbar strip, while the viewport size stored next
      // leaves it out.
      RecordShown(item, clip.Intersect(item.rect));
      m_Building.back().viewport = {viewport.width, viewport.height};
      m_Building.back().content = item.content;
      EmitChildren(index, clip.Intersect(viewport));
      // The first test also keeps the division for the thumb's position away from zero.
      if (item.content.y > viewport.height && viewport.height > 0.0f) {
        const Rect track{viewport.XMax(), viewport.y, std::min(bar, item.rect.width),
                         viewport.height};
        // The thumb's share of the track is the visible share of the contents, with a floor of two
        // bar widths. A view of 200 over 800 gives a thumb of 50 and a travel of 150; scrolled by
        // 300 of 600, it sits 75 down.
        const float thumb =
            std::max(2.0f * bar, viewport.height * viewport.height / item.content.y);
        const float travel = std::max(0.0f, viewport.height - thumb);
        const float at = item.scroll.y / (item.content.y - viewport.height);
        // Uses the outer clip, because the track lies just right of the viewport the contents were
        // clipped to.
        EmitQuad(track, m_Skin.scrollTrack, clip);
        EmitQuad({track.x, track.y + travel * at, track.width, std::min(thumb, viewport.height)},
                 m_Skin.scrollThumb, clip);
      }
      if (item.content.x > viewport.width && viewport.width > 0.0f) {
        // The sideways thumb has no strip of its own: it lies over the viewport's bottom edge, so
        // it must be drawn after the children.
        const float thickness = std::min(bar * 0.5f, viewport.height);
        const float thumb = std::max(2.0f * bar, viewport.width * viewport.width / item.content.x);
        const float travel = std::max(0.0f, viewport.width - thumb);
        const float at = item.scroll.x / (item.content.x - viewport.width);
        EmitQuad({viewport.x + travel * at, viewport.YMax() - thickness,
                  std::min(thumb, viewport.width), thickness},
                 m_Skin.scrollThumb, clip);
      }
      break;
    }
    case Kind::Label:
      EmitText(item.text, item.textLength, item.rect, item.color, TextAnchor::UpperLeft, item.wrap,
               clip);
      break;
    case Kind::Button: {
      RecordShown(item, clip.Intersect(item.rect));
      // Pressed wins over hot when both are set.
      const Color face = item.pressed ? m_Skin.buttonPressed
                         : item.hot   ? m_Skin.buttonHover
                                      : m_Skin.button;
      EmitQuad(item.rect, face, clip);
      EmitText(item.text, item.textLength, Inset(item.rect, {pad, 0.0f, pad, 0.0f}), item.color,
               TextAnchor::MiddleCenter, false, clip);
      break;
    }
    case Kind::Toggle: {
      RecordShown(item, clip.Intersect(item.rect));
      const float side = std::min(LineHeight(), item.rect.height);
      const Rect box{item.rect.x + pad, item.rect.y + (item.rect.height - side) * 0.5f, side, side};
      const Color face = item.pressed ? m_Skin.buttonPressed
                         : item.hot   ? m_Skin.buttonHover
                                      : m_Skin.toggleBox;
      EmitQuad(box, face, clip);
      // A quarter off each side leaves a check half as wide as the box.
      if (item.on)
        EmitQuad(Inset(box, {side * 0.25f, side * 0.25f, side * 0.25f, side * 0.25f}),
                 m_Skin.toggleCheck, clip);
      const float textLeft = box.XMax() + pad;
      EmitText(item.text, item.textLength,
               {textLeft, item.rect.y, std::max(0.0f, item.rect.XMax() - textLeft - pad),
                item.rect.height},
               item.color, TextAnchor::MiddleLeft, false, clip);
      break;
    }
    case Kind::Space:
      break;
  }
}

void Gui::EmitChildren(int index, const Rect& clip) {
  for (int c = m_Items[static_cast<size_t>(index)].firstChild; c >= 0;
       c = m_Items[static_cast<size_t>(c)].next) {
    Emit(c, clip);
  }
}

void Gui::RecordShown(const Item& item, const Rect& visible) {
  Shown& shown = m_Building.emplace_back();
  shown.key = item.key;
  shown.kind = item.kind;
  // A control clipped away entirely still gets an entry, with zero size, so callers can go on to
  // fill in m_Building.back().
  shown.visible = IsEmpty(visible) ? Rect{visible.x, visible.y, 0.0f, 0.0f} : visible;
}

// Reads the control's final rectangle, so the window holding it must have been resolved first.
// Clipping to the screen instead of the window lets the tooltip reach past the window's edge.
void Gui::EmitTooltip() {
  if (m_TooltipItem < 0 || m_TooltipLength == 0) return;
  const Rect control = m_Items[static_cast<size_t>(m_TooltipItem)].rect;
  const float pad = Px(m_Skin.padding);
  const float maxWidth = std::max(Px(160.0f), m_ScreenSize.x * 0.6f);
  const Vec2 size = MeasureText(m_TooltipText, m_TooltipLength, maxWidth - 2.0f * pad);
  const float width = std::min(size.x + 2.0f * pad, m_ScreenSize.x);
  const float height = size.y + 2.0f * pad;
  // Below the control, or above it when the screen ends first.
  float y = control.YMax() + Px(m_Skin.spacing);
  // On a 600-pixel screen, a control from 560 to 590 with spacing 4 puts a 32-pixel tooltip at
  // 594, which would end at 626, so it moves up to 524. If that is above the screen, the box
  // starts at 0.
  if (y + height > m_ScreenSize.y) y = control.y - Px(m_Skin.spacing) - height;
  const Rect box{Clamp(control.x, 0.0f, std::max(0.0f, m_ScreenSize.x - width)), std::max(0.0f, y),
                 width, height};
  const Rect screen{0.0f, 0.0f, m_ScreenSize.x, m_ScreenSize.y};
  EmitQuad(box, m_Skin.tooltip, screen);
  EmitText(m_TooltipText, m_TooltipLength, Inset(box, {pad, pad, pad, pad}), m_Skin.tooltipText,
           TextAnchor::UpperLeft, true, screen);
}

void Gui::EmitQuad(const Rect& rect, Color color, const Rect& clip) {
  // Quads with nothing visible add no draw item. A partly visible one keeps its full rectangle and
  // leaves the cutting to the item's clip.
  if (IsEmpty(clip.Intersect(rect))) return;
  DrawItem& item = m_Layer.Add();
  item.kind = DrawKind::Sprite;
  item.local = ToDraw(rect);
  item.color = color;
  item.clipped = true;
  item.clip = ToDraw(clip);
}

void Gui::EmitText(uint32_t text, uint32_t length, const Rect& rect, Color color, TextAnchor anchor,
                   bool wrap, const Rect& clip) {
  if (length == 0 || IsEmpty(clip.Intersect(rect))) return;
  // Must come before Add, while Size() is still the index the new item will get. Only the slice is
  // noted, since a pointer into m_Chars could go stale as later captions are added.
  m_LayerTexts.push_back({m_Layer.Size(), text, length});
  DrawItem& item = m_Layer.Add();
  item.kind = DrawKind::Text;
  item.local = ToDraw(rect);
  item.color = color;
  item.clipped = true;
  item.clip = ToDraw(clip);
  item.textStyle = Style();
  item.alignment = anchor;
  item.wrap = wrap;
}

}  // namespace eng
