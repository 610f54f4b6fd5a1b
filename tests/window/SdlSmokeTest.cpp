/*
 * Checks that an offscreen, unaccelerated 640 by 400 backend can be created.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"

TEST(SdlSmoke, Opens) {
  eng::SdlBackendOptions o;
  o.offscreen = true;
  o.accelerated = false;
  o.width = 640;
  o.height = 400;
  auto b = eng::MakeSdlBackend(o);
  ASSERT_NE(b, nullptr);
}
