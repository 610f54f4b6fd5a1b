// A picture that images show. Sprites belong to the sprite catalog and live for
// the whole run; components refer to them by pointer.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace eng {

enum class SpriteKind { Emoji, Svg, Png };

struct Sprite {
  std::string id;         // Catalog id, used by templates and scripts.
  SpriteKind kind = SpriteKind::Png;
  std::string source;     // Emoji: the UTF-8 characters; Svg/Png: file path under assets/.
  Vec2 nativeSize{0, 0};  // Size in layout units at 1:1.
};

}  // namespace eng
