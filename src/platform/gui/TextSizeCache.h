// Remembers the sizes of texts measured in the last frames, so that a long list of
// labels (a full console) is not measured anew every frame: measuring with the
// backend's fonts is the costliest part of a GUI pass. Entries unused for two frames
// make room for new ones; a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/TextMeasurer.h"

namespace eng {

class TextSizeCache {
 public:
  // Starts a frame; a different measurer than last frame's empties the cache.
  void NextFrame(const TextMeasurer& measurer);
  // The size the measurer gives `text`; `scratch` holds the text when it must be measured.
  Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth,
               std::string& scratch);
  size_t Size() const { return m_Count; }

 private:
  struct Entry {
    uint64_t hash = 0;
    uint32_t length = 0;
    uint32_t frame = 0;  // 0: empty.
    TextStyle style;
    float wrapWidth = 0.0f;
    Vec2 size;
  };

  static uint64_t Hash(std::string_view text, const TextStyle& style, float wrapWidth);
  bool Matches(const Entry& e, uint64_t hash, std::string_view text, const TextStyle& style,
               float wrapWidth) const;
  void Rebuild(size_t capacity);
  void Insert(const Entry& entry);

  static constexpr size_t kInitialCapacity = 1024;

  std::vector<Entry> m_Table;
  std::vector<Entry> m_Spare;
  size_t m_Count = 0;
  uint32_t m_Frame = 1;
  const TextMeasurer* m_Measurer = nullptr;
};

}  // namespace eng
