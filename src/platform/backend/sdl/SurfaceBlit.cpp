/*
 * Composites and resizes 32-bit straight-alpha pixels on the CPU. Both functions work on an
 * ARGB8888 form of their source, converted into a temporary copy where needed, and leave the
 * source itself for the caller to free. Each pixel is handled as one uint32_t with alpha in the
 * top byte.
 */
#include "platform/backend/sdl/SurfaceBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng::sdl {

// Only the source is converted; the target must already be ARGB8888. A null surface or a failed
// conversion leaves the target untouched.
void BlendOver(SDL_Surface* source, SDL_Surface* target, int x, int y, uint8_t alpha) {
  if (source == nullptr || target == nullptr) return;
  SDL_Surface* converted = nullptr;
  if (source->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return;
    source = converted;
  }
  // Clips to the overlap of both surfaces. With x = -3 the loop starts at target column 0, which
  // reads source column 3; without an overlap nothing is drawn.
  const int x0 = std::max(0, x);
  const int y0 = std::max(0, y);
  const int x1 = std::min(target->w, x + source->w);
  const int y1 = std::min(target->h, y + source->h);
  SDL_LockSurface(source);
  SDL_LockSurface(target);
  for (int ty = y0; ty < y1; ++ty) {
    const auto* srcRow = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(source->pixels) + (ty - y) * source->pitch);
    auto* dstRow =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty * target->pitch);
    for (int tx = x0; tx < x1; ++tx) {
      const uint32_t s = srcRow[tx - x];
      const uint32_t sa = ((s >> 24) * alpha + 127) / 255;
      // Skipping zero also keeps outA, the divisor below, above zero.
      if (sa == 0) continue;
      const uint32_t d = dstRow[tx];
      const uint32_t da = d >> 24;
      // With sa = 128 over an opaque pixel, keep is 127 and outA 255. Over a transparent one keep
      // is 0 and outA 128, so dividing by outA gives back the source colour unchanged.
      const uint32_t keep = (da * (255 - sa) + 127) / 255;  // Destination weight.
      const uint32_t outA = sa + keep;
      const auto channel = [&](int shift) {
        const uint32_t sc = (s >> shift) & 0xFFu;
        const uint32_t dc = (d >> shift) & 0xFFu;
        return ((sc * sa + dc * keep + outA / 2) / outA) << shift;
      };
      dstRow[tx] = (outA << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(source);
  if (converted != nullptr) SDL_FreeSurface(converted);
}

SDL_Surface* ScaleSurface(SDL_Surface* source, float scale) {
  // The negated test refuses NaN as well as zero and negative scales.
  if (source == nullptr || !(scale > 0.0f)) return nullptr;
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->w) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->h) * scale)));
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return nullptr;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (scaled == nullptr) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  // Each output pixel averages the box of texels it covers, weighing colour by
  // opacity so that transparent texels do not darken the edges.
  SDL_LockSurface(argb);
  SDL_LockSurface(scaled);
  const float step = 1.0f / scale;
  const int box = std::max(1, static_cast<int>(std::floor(step)));
  for (int y = 0; y < h; ++y) {
    auto* out =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(scaled->pixels) + y * scaled->pitch);
    for (int x = 0; x < w; ++x) {
      // Maps the output pixel's centre back to the source. At scale 0.5, step and box are both 2,
      // so output pixel 1 has its centre at 3, starts at texel 2 and averages texels 2 and 3.
      const float cx = (static_cast<float>(x) + 0.5f) * step;
      const float cy = (static_cast<float>(y) + 0.5f) * step;
      const int sx0 =
          std::clamp(static_cast<int>(cx - 0.5f * static_cast<float>(box)), 0, argb->w - 1);
      const int sy0 =
          std::clamp(static_cast<int>(cy - 0.5f * static_cast<float>(box)), 0, argb->h - 1);
      double a = 0, r = 0, g = 0, b = 0;
      int n = 0;
      // At least two texels each way, so enlarging blends neighbours. At the far edges the box is
      // cut short and n counts what is left.
      for (int sy = sy0; sy < std::min(argb->h, sy0 + std::max(box, 2)); ++sy) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
        for (int sx = sx0; sx < std::min(argb->w, sx0 + std::max(box, 2)); ++sx) {
          const uint32_t p = row[sx];
          const double pa = static_cast<double>(p >> 24);
          a += pa;
          r += pa * static_cast<double>((p >> 16) & 0xFFu);
          g += pa * static_cast<double>((p >> 8) & 0xFFu);
          b += pa * static_cast<double>(p & 0xFFu);
          ++n;
        }
      }
      if (n == 0 || a <= 0.0) {
        out[x] = 0;
        continue;
      }
      // For one opaque white and one transparent texel, a is 255 and r / a is 255, so the colour
      // stays white while alpha becomes 255 / 2, rounded to 128.
      const auto c = [a](double v) { return static_cast<uint32_t>(std::lround(v / a)) & 0xFFu; };
      const auto alpha = static_cast<uint32_t>(std::lround(a / n)) & 0xFFu;
      out[x] = (alpha << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
    }
  }
  SDL_UnlockSurface(scaled);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return scaled;
}

}  // namespace eng::sdl
