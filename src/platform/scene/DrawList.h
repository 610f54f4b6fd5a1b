// What a frame shows, in drawing order (later items on top). This is the only
// thing a backend sees: textured quads, text runs and raw textures, each with its
// colour, fill and clip, in screen pixels (origin bottom-left, Y up).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Graphic.h"

namespace eng {

enum class DrawKind { Sprite, Text, Texture };

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  // Maps the item's local plane to screen pixels; `local` is the rectangle in that plane.
  Affine2 toScreen;
  eng::Rect local;
  Color color;  // Tint and opacity (already multiplied by nothing else).
  bool clipped = false;
  eng::Rect clip;  // Screen-space clip rectangle when `clipped`.

  // Sprite: the picture (null draws a plain coloured rectangle) and its fill.
  const Sprite* sprite = nullptr;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Text: the label's string (owned by the label, valid until the frame ends).
  const std::string* text = nullptr;
  TextStyle textStyle;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;

  // Texture: the CPU texture (owned by the raw image).
  const Texture* texture = nullptr;

  // The node that produced the item (for screenshots and debugging only).
  const void* source = nullptr;
};

class DrawList {
 public:
  void Clear() { m_Items.clear(); }
  DrawItem& Add() { return m_Items.emplace_back(); }
  DrawItem& Item(size_t index) { return m_Items[index]; }
  const std::vector<DrawItem>& Items() const { return m_Items; }
  size_t Size() const { return m_Items.size(); }

 private:
  std::vector<DrawItem> m_Items;
};

}  // namespace eng
