// Runs every live tween once per frame. (The tween library's public API is in
// Tween.h; this is the engine-facing runner.)
#pragma once

namespace eng {

class Engine;

class TweenManager {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager();
  // Advances every playing tween by `deltaSeconds` of game time.
  void Update(float deltaSeconds);
  // Kills every tween without callbacks (used when the game restarts).
  void KillAllSilently();

 private:
  Engine& m_Engine;
};

}  // namespace eng
