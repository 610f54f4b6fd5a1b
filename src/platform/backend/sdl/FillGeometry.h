// The part of an image that a fill amount leaves visible, as a fan of points in
// the image's unit square (0,0 bottom-left, 1,1 top-right), for any fill method.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Graphic.h"

namespace eng::sdl {

// Fills `fan` (cleared first) with a convex-from-its-first-point polygon: draw
// it as the triangles (fan[0], fan[i], fan[i + 1]). Empty when nothing shows.
// Origins follow Image::fillOrigin: horizontal 0 left, 1 right; vertical 0
// bottom, 1 top; radial 180 and 360 start at the bottom, right, top or left
// edge; radial 90 turns about the bottom-left, bottom-right, top-right or
// top-left corner.
void FillPolygon(FillMethod method, float amount, int origin, bool clockwise,
                 std::vector<Vec2>& fan);

}  // namespace eng::sdl
