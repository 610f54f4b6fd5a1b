// Pixel work on ARGB surfaces that SDL's blitter gets wrong for text: drawing
// straight-alpha glyphs over a transparent surface, and smooth scaling.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace eng::sdl {

// Composites `source` over `target` at (x, y) with the "over" operator in
// straight alpha, so edges onto transparent pixels keep their colour.
// Both surfaces are ARGB8888; `alpha` multiplies the source's opacity.
void BlendOver(SDL_Surface* source, SDL_Surface* target, int x, int y, uint8_t alpha);

// A new ARGB8888 copy of `source` scaled by `scale`, each pixel the average of
// the texels it covers.
SDL_Surface* ScaleSurface(SDL_Surface* source, float scale);

}  // namespace eng::sdl
