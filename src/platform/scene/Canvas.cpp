/*
 * Builds the maps between a rectangle's local plane, the world and screen pixels. The forward
 * direction chains local matrices up to the canvas and ends in CanvasToScreen; the backward
 * direction inverts that map as a 2-D one and refuses planes seen edge-on. All of it rests on
 * ScreenPixels, read from the engine's configuration on each call, so a new screen size reaches
 * the maps at once but the canvas rectangle only at the next enable or layout.
 */
#include "platform/scene/Canvas.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

constexpr Vec2 kReferenceScreen{640.0f, 1136.0f};

bool IsUsableScreen(Vec2 pixels) {
  return std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x >= 1.0f && pixels.y >= 1.0f;
}

}  // namespace

Vec2 Canvas::ScreenPixels() const {
  const Vec2 pixels = GetEngine().Config().screenSize;
  if (IsUsableScreen(pixels)) return pixels;
  // Sizes are asked for many times, so the flag limits the error to one per canvas; it is mutable
  // because this method is const.
  if (!m_WarnedScreen) {
    m_WarnedScreen = true;
    Log::Error("Screen size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
               " is unusable; the canvas uses 640 x 1136");
  }
  return kReferenceScreen;
}

// The width is fixed and the height follows the aspect: 1280 x 2272 pixels give 640 x 1136 units.
// ScreenPixels returns at least 1 for x, so the division is sound.
Vec2 Canvas::LayoutSize() const {
  const Vec2 pixels = ScreenPixels();
  return {kLayoutWidth, kLayoutWidth * pixels.y / pixels.x};
}

float Canvas::PixelsPerLayoutUnit() const { return ScreenPixels().x / kLayoutWidth; }

// Moves the lower-left corner to the origin, then scales to pixels. At 1280 x 2272 with a centred
// pivot, the canvas centre (0, 0) moves to (320, 568) and lands on pixel (640, 1136).
Affine3 Canvas::CanvasToScreen() const {
  const Vec2 layout = LayoutSize();
  const Vec2 lowerLeft = -layout.Scaled(Rect().pivot);
  const float ppu = PixelsPerLayoutUnit();
  return Affine3::Scale({ppu, ppu, ppu}) * Affine3::Translation(Vec3(-lowerLeft));
}

Affine3 Canvas::LocalToScreen3(const RectTransform& rect) const {
  const Node* canvasNode = &GetNode();
  const Node* node = &rect.GetNode();
  if (node == canvasNode || node->IsDescendantOf(canvasNode)) {
    // Multiplying local matrices up to the canvas avoids inverting its world
    // matrix and gives exactly the map the draw list uses.
    Affine3 chain;
    // Each parent's matrix goes on the left, so a point passes through its own node's transform
    // first. The canvas' own matrix is left out, because CanvasToScreen starts from canvas space.
    for (const Node* n = node; n != canvasNode; n = n->Parent())
      chain = n->Rect().LocalMatrix() * chain;
    return CanvasToScreen() * chain;
  }
  // A rectangle outside this canvas shares no chain with it, so it goes through world space and
  // needs the inverse.
  Affine3 worldToCanvas;
  if (!Rect().WorldMatrix().Inverse(worldToCanvas)) {
    Log::Error("Canvas '" + GetNode().Path() + "' has a singular world matrix");
    return CanvasToScreen();
  }
  return CanvasToScreen() * worldToCanvas * rect.WorldMatrix();
}

Affine2 Canvas::LocalToScreen(const RectTransform& rect) const {
  return Affine2::FromPlane(LocalToScreen3(rect));
}

bool Canvas::IsEdgeOn(const Affine3& toScreen) {
  const Vec3 u{toScreen.m[0][0], toScreen.m[1][0], toScreen.m[2][0]};
  const Vec3 v{toScreen.m[0][1], toScreen.m[1][1], toScreen.m[2][1]};
  // The projected area against the plane's true area is the cosine of its tilt.
  const float projected = std::fabs(u.x * v.y - u.y * v.x);
  const Vec3 normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const float area = normal.Length();
  // Written as negated comparisons so that NaN, which fails every comparison, counts as edge-on
  // too.
  return !(projected > 1e-6f * area) || !(area > 0.0f);
}

bool Canvas::InvertPlaneMap(const Affine3& toScreen, Affine2& toLocal) {
  if (IsEdgeOn(toScreen)) return false;
  return Affine2::FromPlane(toScreen).Inverse(toLocal);
}

bool Canvas::ScreenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const {
  Affine2 toLocal;
  if (!InvertPlaneMap(LocalToScreen3(rect), toLocal)) return false;
  local = toLocal.Apply(screen);
  return true;
}

bool Canvas::ScreenToWorld(const RectTransform& rect, Vec2 screen, Vec3& world) const {
  Vec2 local;
  if (!ScreenToLocal(rect, screen, local)) return false;
  world = rect.WorldMatrix().TransformPoint(Vec3(local));
  return true;
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec3& world) const {
  return ScreenToWorld(Rect(), screen, world);
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  Affine3 worldToCanvas;
  if (!Rect().WorldMatrix().Inverse(worldToCanvas)) return {};
  return (CanvasToScreen() * worldToCanvas).TransformPoint(world).XY();
}

Vec2 Canvas::LocalPointToScreen(const RectTransform& rect, Vec2 local) const {
  return LocalToScreen(rect).Apply(local);
}

// Inactive or disabled canvases are passed over and the climb goes on, so an outer active canvas
// can be returned instead.
Canvas* Canvas::Find(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      auto* canvas = dynamic_cast<Canvas*>(c.get());
      if (canvas != nullptr && canvas->IsActiveAndEnabled()) return canvas;
    }
  }
  return nullptr;
}

Canvas* Canvas::Main(Scene& scene) {
  std::vector<Canvas*> canvases;
  scene.Root().GetComponentsInChildren(canvases);
  for (Canvas* canvas : canvases) {
    if (canvas->Enabled()) return canvas;
  }
  return nullptr;
}

void Canvas::OnEnable() { FitToScreen(); }
void Canvas::OnLayout() { FitToScreen(); }

void Canvas::FitToScreen() {
  RectTransform& rect = Rect();
  rect.anchorMin = {0.5f, 0.5f};
  rect.anchorMax = {0.5f, 0.5f};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {0.0f, 0.0f};
  rect.localZ = 0.0f;
  rect.localEulerAngles = {0.0f, 0.0f, 0.0f};
  rect.localScale = {kWorldUnitsPerLayoutUnit, kWorldUnitsPerLayoutUnit, kWorldUnitsPerLayoutUnit};
  rect.SetSize(LayoutSize());
}

}  // namespace eng
