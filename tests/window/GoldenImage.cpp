/*
 * Loads and saves PNG files as tightly packed RGBA pixels and compares a screenshot with its
 * golden picture. MatchesGolden loads the screenshot first, then either copies it over the golden
 * in update mode or compares the two pixel by pixel. A mismatch beyond the tolerance leaves a diff
 * picture beside the screenshot and names both in the failure.
 */
#include "GoldenImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace eng::test {

// Returns false when the file cannot be read or converted, leaving `image` untouched.
bool LoadPng(const std::string& path, RgbaImage& image) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return false;
  // Whatever format the file has, this gives four bytes per pixel in R, G, B, A memory order on
  // any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return false;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL rows may be padded, so the source steps by `pitch` and the destination by width * 4.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::copy(row, row + rgba->w * 4, image.pixels.begin() + static_cast<long>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return true;
}

bool SavePng(const std::string& path, const RgbaImage& image) {
  // The surface borrows the pixels instead of copying them: `image` must outlive it, and
  // SDL_FreeSurface leaves them alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(NUDGE_TEST_OUTPUT_DIR);
  return std::string(NUDGE_TEST_OUTPUT_DIR) + "/" + name + ".png";
}

std::string GoldenPath(const std::string& name) {
  return std::string(NUDGE_GOLDEN_DIR) + "/" + name + ".png";
}

::testing::AssertionResult MatchesGolden(const std::string& actualPath, const std::string& name,
                                         GoldenTolerance tolerance) {
  RgbaImage actual;
  if (!LoadPng(actualPath, actual)) {
    return ::testing::AssertionFailure() << "cannot read the screenshot " << actualPath;
  }
  const std::string goldenPath = GoldenPath(name);
  const char* update = std::getenv("NUDGE_UPDATE_GOLDENS");
  // Comes before the golden is loaded, so a new golden can be written where none exists. Pictures
  // with `writesGolden` off go on to the comparison.
  if (update != nullptr && std::string(update) == "1" && tolerance.writesGolden) {
    std::filesystem::copy_file(actualPath, goldenPath,
                               std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess() << "updated " << goldenPath;
  }
  RgbaImage golden;
  if (!LoadPng(goldenPath, golden)) {
    return ::testing::AssertionFailure()
           << "no golden image " << goldenPath << " (run with NUDGE_UPDATE_GOLDENS=1 to write it)";
  }
  // The loop below uses one index for both pictures, so their sizes must agree.
  if (golden.width != actual.width || golden.height != actual.height) {
    return ::testing::AssertionFailure()
           << name << ": size " << actual.width << "x" << actual.height << ", golden "
           << golden.width << "x" << golden.height;
  }
  RgbaImage diff = actual;
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.pixels.size(); i += 4) {
    int d = 0;
    for (size_t c = 0; c < 4; ++c) {
      // Keeps the largest channel difference, alpha included. With the default tolerance a
      // difference of 24 passes and 25 counts.
      d = std::max(d, std::abs(static_cast<int>(actual.pixels[i + c]) - golden.pixels[i + c]));
    }
    worst = std::max(worst, d);
    const bool differs = d > tolerance.channelTolerance;
    if (differs) ++differing;
    // The diff picture: differing pixels red, the rest a faint copy of the golden.
    for (size_t c = 0; c < 3; ++c) {
      const int faint = golden.pixels[i + c] / 4;
      diff.pixels[i + c] = static_cast<uint8_t>(differs ? (c == 0 ? 255 : 0) : faint);
    }
    diff.pixels[i + 3] = 255;
  }
  const double fraction =
      static_cast<double>(differing) / static_cast<double>(actual.width * actual.height);
  // By default a 200x100 picture may have 20000 * 0.005 = 100 differing pixels.
  if (fraction <= tolerance.maxDifferingFraction) {
    return ::testing::AssertionSuccess() << name << ": " << fraction * 100.0 << "% differ";
  }
  // Turns shot.png into shot-diff.png in the same directory.
  const std::string diffPath =
      std::filesystem::path(actualPath).replace_extension().string() + "-diff.png";
  SavePng(diffPath, diff);
  return ::testing::AssertionFailure()
         << name << ": " << fraction * 100.0 << "% of pixels differ by more than "
         << tolerance.channelTolerance << " (allowed " << tolerance.maxDifferingFraction * 100.0
         << "%), worst " << worst << "; see " << actualPath << " and " << diffPath;
}

}  // namespace eng::test
