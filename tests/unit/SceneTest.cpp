#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {

TEST(Scene, CreatesAndFindsNodes) {
  Engine engine;
  Node* a = engine.GetScene().Root().CreateChild("A");
  Node* b = a->CreateChild("B");
  EXPECT_EQ(engine.GetScene().Find("B"), b);
  EXPECT_EQ(b->Path(), "A/B");
  EXPECT_TRUE(b->ActiveInHierarchy());
}

}  // namespace
}  // namespace eng
