// What a pointer event tells the component that handles it.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace eng {

class Node;

// The pointer events a component can handle; a component returns the set it
// handles from HandledPointerEvents().
enum PointerEventKind : uint32_t {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kBeginDrag = 1u << 3,
  kDrag = 1u << 4,
  kEndDrag = 1u << 5,
};

struct PointerEventData {
  Vec2 position;       // Current pointer position, screen pixels (Y up).
  Vec2 pressPosition;  // Where the press began, screen pixels.
  Vec2 delta;          // Movement since the previous pointer event, screen pixels.
  Node* pressedGraphic = nullptr;  // The topmost hit-testable graphic under the press.
  bool dragging = false;
};

}  // namespace eng
