/*
 * Each query walks the active scene tree afresh and reads the entries backwards, because the
 * graphics drawn last lie on top.
 */
#include "platform/scene/Raycaster.h"

#include "platform/scene/Graphic.h"
#include "platform/scene/Scene.h"

namespace eng {

bool Raycaster::Hits(const GraphicEntry& entry, Vec2 screen) {
  if (entry.clipped && !entry.clip.Contains(screen)) return false;
  Affine2 toLocal;
  // The clip was tested in screen space; the graphic tests in its own space. A graphic turned
  // edge-on, or one whose transform has no inverse, has no local point to test and counts as
  // missed.
  if (entry.edgeOn || !entry.toScreen.Inverse(toLocal)) return false;
  return entry.graphic->HitTestLocal(toLocal.Apply(screen));
}

void Raycaster::Raycast(Scene& scene, Vec2 screen, std::vector<Graphic*>& out) {
  out.clear();
  m_Walker.Walk(scene.Root(), true);
  const std::vector<GraphicEntry>& entries = m_Walker.Entries();
  for (size_t i = entries.size(); i-- > 0;) {
    if (Hits(entries[i], screen)) out.push_back(entries[i].graphic);
  }
}

Graphic* Raycaster::RaycastTopmost(Scene& scene, Vec2 screen) {
  m_Walker.Walk(scene.Root(), true);
  const std::vector<GraphicEntry>& entries = m_Walker.Entries();
  for (size_t i = entries.size(); i-- > 0;) {
    if (Hits(entries[i], screen)) return entries[i].graphic;
  }
  return nullptr;
}

void HitTester::Raycast(Vec2 screen, std::vector<Graphic*>& out) {
  m_Raycaster.Raycast(GetScene(), screen, out);
}

}  // namespace eng
