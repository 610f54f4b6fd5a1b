// Nudge: the program. Everything but the choice of game lives in the app library.
#include "app/App.h"

int main(int argc, char** argv) {
  // The game plugs in here (AppHooks::makeGame) once it exists.
  return nudge::RunApp(argc, argv, nudge::AppHooks{});
}
