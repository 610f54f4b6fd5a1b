// Compares screenshots with the golden images under tests/golden. Run the tests
// with NUDGE_UPDATE_GOLDENS=1 to write the goldens from what is drawn now.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA, top row first.

  const uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }
};

bool LoadPng(const std::string& path, RgbaImage& image);
bool SavePng(const std::string& path, const RgbaImage& image);

// A pixel differs when any channel differs by more than `channelTolerance`; an
// image matches when no more than `maxDifferingFraction` of its pixels differ.
struct GoldenTolerance {
  int channelTolerance = 24;
  double maxDifferingFraction = 0.005;
  // Only pictures of the software renderer become goldens when updating; other
  // checks against a golden are comparisons only.
  bool writesGolden = true;
};

// The file a test writes its screenshot to, in the build tree.
std::string OutputPath(const std::string& name);
std::string GoldenPath(const std::string& name);

// Checks the PNG at `actualPath` against tests/golden/<name>.png; on a mismatch
// writes a -diff.png beside the actual picture.
::testing::AssertionResult MatchesGolden(const std::string& actualPath, const std::string& name,
                                         GoldenTolerance tolerance = {});

}  // namespace eng::test
