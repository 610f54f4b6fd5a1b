// The hit tester: which hit-testable graphics lie under a screen point, topmost
// first. It sees exactly what the draw list draws (same order, layers, clips and
// transforms, 3-D tilts included), plus each graphic's own hit test (the
// rectangle, narrowed by HitFilter components such as a polygon outline).
// Alpha does not matter: a transparent graphic that is hit-testable is hit.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DrawCollector.h"

namespace eng {

class Graphic;
class Scene;

class Raycaster {
 public:
  // Fills `out` (cleared first) with every hit-testable graphic under the point.
  void Raycast(Scene& scene, Vec2 screen, std::vector<Graphic*>& out);
  // The topmost one, or null.
  Graphic* RaycastTopmost(Scene& scene, Vec2 screen);
  // True when the graphic under these screen pixels passes its clip and hit test.
  static bool Hits(const GraphicEntry& entry, Vec2 screen);

 private:
  GraphicWalker m_Walker;
};

// The canvas's hit tester as a component, for code that holds it as a field.
// It lists what pointer input would hit, across the whole scene.
class HitTester : public Component {
 public:
  const char* ClassName() const override { return "HitTester"; }
  void Raycast(Vec2 screen, std::vector<Graphic*>& out);

 private:
  Raycaster m_Raycaster;
};

}  // namespace eng
