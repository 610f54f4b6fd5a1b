// Nudge: picks a backend from the command line and runs the game loop.
#include <cstdio>

#include "platform/Engine.h"

int main(int /*argc*/, char** /*argv*/) {
  eng::Engine engine;
  engine.Frame(1.0f / 60.0f);
  std::puts("Nudge");
  return 0;
}
