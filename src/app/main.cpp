// Nudge: the program. Everything but the choice of game lives in the app library.
#include <memory>

#include "app/App.h"
#include "game/NudgeHost.h"

int main(int argc, char** argv) {
  nudge::AppHooks hooks;
  hooks.makeGame = [] { return std::make_unique<nudge::NudgeHost>(); };
  return nudge::RunApp(argc, argv, hooks);
}
