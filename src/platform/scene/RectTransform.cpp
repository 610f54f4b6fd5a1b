/*
 * Derives a node's size, position and matrices from its anchors, pivot and offsets each time they
 * are asked for, so nothing is cached or needs refreshing. Sizes and world matrices recurse
 * through the parents, which makes a call cost more the deeper the node lies. The setters solve
 * the same equations backwards and store only offsets, leaving anchors and pivot alone.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/Node.h"

namespace eng {

namespace {
eng::Rect ParentRect(const RectTransform& rt) {
  const Node* parent = rt.GetNode().Parent();
  if (parent == nullptr) return {};
  return parent->Rect().LocalRect();
}
}  // namespace

Vec2 RectTransform::Size() const {
  const eng::Rect parent = ParentRect(*this);
  // With anchors 0 and 1 on a parent 400 wide, a sizeDelta.x of -20 gives 400 - 20 = 380. Equal
  // anchors make the first term zero, so sizeDelta is the size.
  return Vec2{(anchorMax.x - anchorMin.x) * parent.width,
              (anchorMax.y - anchorMin.y) * parent.height} +
         sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
  const eng::Rect parent = ParentRect(*this);
  sizeDelta = size - Vec2{(anchorMax.x - anchorMin.x) * parent.width,
                          (anchorMax.y - anchorMin.y) * parent.height};
}

eng::Rect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  // A width of 100 with pivot 0.25 puts the left edge at -25 and the right edge at 75.
  return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

namespace {
Vec2 AnchorReference(const RectTransform& rt) {
  const eng::Rect parent = ParentRect(rt);
  const Vec2 minPt{parent.x + rt.anchorMin.x * parent.width,
                   parent.y + rt.anchorMin.y * parent.height};
  const Vec2 maxPt{parent.x + rt.anchorMax.x * parent.width,
                   parent.y + rt.anchorMax.y * parent.height};
  return minPt + (maxPt - minPt).Scaled(rt.pivot);
}
}  // namespace

Vec3 RectTransform::LocalPosition() const {
  const Vec2 p = AnchorReference(*this) + anchoredPosition;
  return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 position) {
  anchoredPosition = position.XY() - AnchorReference(*this);
  localZ = position.z;
}

Affine3 RectTransform::LocalMatrix() const {
  return Affine3::TRS(LocalPosition(), localEulerAngles, localScale);
}

Affine3 RectTransform::WorldMatrix() const {
  const Node* parent = GetNode().Parent();
  if (parent == nullptr) return LocalMatrix();
  return parent->Rect().WorldMatrix() * LocalMatrix();
}

Vec3 RectTransform::WorldPosition() const { return WorldMatrix().Translation(); }

void RectTransform::SetWorldPosition(Vec3 position) {
  const Node* parent = GetNode().Parent();
  if (parent == nullptr) {
    SetLocalPosition(position);
    return;
  }
  Affine3 inverse;
  // A parent chain scaled to zero has no inverse; the node then keeps its old position.
  if (!parent->Rect().WorldMatrix().Inverse(inverse)) return;
  SetLocalPosition(inverse.TransformPoint(position));
}

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  sizeDelta = {0.0f, 0.0f};
  anchoredPosition = {0.0f, 0.0f};
}

}  // namespace eng
