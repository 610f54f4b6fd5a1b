/*
 * Caches measured text sizes in an open-addressed hash table. Measure looks up text, style and
 * wrap width, stamps a hit with the current frame, and on a miss asks the measurer and stores the
 * answer. NextFrame must run first: it sets the measurer and advances the stamp by which Rebuild
 * tells live entries from stale ones.
 */
#include "platform/gui/TextSizeCache.h"

#include <cstring>

namespace eng {

namespace {

uint32_t Bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void TextSizeCache::NextFrame(const TextMeasurer& measurer) {
  if (m_Measurer != &measurer) {
    m_Measurer = &measurer;
    for (Entry& e : m_Table) e = Entry{};
    m_Count = 0;
  }
  ++m_Frame;
  if (m_Frame == 0) m_Frame = 1;  // 0 marks an empty slot.
}

uint64_t TextSizeCache::Hash(std::string_view text, const TextStyle& style, float wrapWidth) {
  // FNV-1a over the bytes, then the style and the wrap width.
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (char c : text) mix(static_cast<unsigned char>(c));
  mix(Bits(style.fontSize));
  mix(Bits(style.lineSpacing));
  mix(style.richText ? 1u : 0u);
  mix(Bits(wrapWidth));
  return h;
}

bool TextSizeCache::Matches(const Entry& e, uint64_t hash, std::string_view text,
                            const TextStyle& style, float wrapWidth) const {
  return e.hash == hash && e.length == text.size() && e.wrapWidth == wrapWidth &&
         e.style.fontSize == style.fontSize && e.style.lineSpacing == style.lineSpacing &&
         e.style.richText == style.richText;
}

Vec2 TextSizeCache::Measure(std::string_view text, const TextStyle& style, float wrapWidth,
                            std::string& scratch) {
  if (m_Measurer == nullptr) return {};
  const uint64_t hash = Hash(text, style, wrapWidth);
  if (!m_Table.empty()) {
    const size_t mask = m_Table.size() - 1;
    // The table is kept at most half full, so the probe always meets an empty slot and ends.
    for (size_t i = hash & mask; m_Table[i].frame != 0; i = (i + 1) & mask) {
      Entry& e = m_Table[i];
      if (Matches(e, hash, text, style, wrapWidth)) {
        e.frame = m_Frame;
        return e.size;
      }
    }
  }
  Entry entry;
  entry.hash = hash;
  entry.length = static_cast<uint32_t>(text.size());
  entry.frame = m_Frame;
  entry.style = style;
  entry.wrapWidth = wrapWidth;
  scratch.assign(text.data(), text.size());
  entry.size = m_Measurer->Measure(scratch, style, wrapWidth);
  if (m_Table.empty()) {
    Rebuild(kInitialCapacity);
  } else if ((m_Count + 1) * 2 > m_Table.size()) {
    // Half full: drop what the last two frames did not use, and grow if that is not enough.
    Rebuild(m_Table.size());
    // With 1024 slots, the 513th entry gives 1026 > 1024; if all 512 others are still live, the
    // table doubles to 2048.
    if ((m_Count + 1) * 2 > m_Table.size()) Rebuild(m_Table.size() * 2);
  }
  Insert(entry);
  return entry.size;
}

void TextSizeCache::Rebuild(size_t capacity) {
  // The capacity must be a power of two, since size - 1 serves as the index mask.
  m_Spare.assign(capacity, Entry{});
  m_Table.swap(m_Spare);
  m_Count = 0;
  for (const Entry& e : m_Spare) {
    // In frame 7, stamps 7 and 6 survive and 5 is dropped. Reinserting the survivors leaves no gap
    // in a probe chain.
    if (e.frame != 0 && m_Frame - e.frame < 2) Insert(e);
  }
}

// Looks for no duplicate: callers insert after a failed lookup or into a fresh table.
void TextSizeCache::Insert(const Entry& entry) {
  const size_t mask = m_Table.size() - 1;
  size_t i = entry.hash & mask;
  while (m_Table[i].frame != 0) i = (i + 1) & mask;
  m_Table[i] = entry;
  ++m_Count;
}

}  // namespace eng
