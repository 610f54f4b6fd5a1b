// The developer console: while enabled, it captures every message written to the
// game's log and shows them, coloured by severity, in a window across the top quarter
// of the screen, with buttons to clear the list and close the console and a toggle
// that hides repeated messages.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/gui/Gui.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Component.h"

namespace eng {
class Scene;
}

namespace nudge {

class LogToScreen : public eng::Component {
 public:
  static constexpr int kWindowId = 123456;

  struct Log {
    std::string message;
    std::string stackTrace;
    eng::LogType type = eng::LogType::Log;
  };

  LogToScreen() = default;
  ~LogToScreen() override;
  LogToScreen(const LogToScreen&) = delete;
  LogToScreen& operator=(const LogToScreen&) = delete;

  const char* ClassName() const override { return "LogToScreen"; }
  static void Reflect(eng::ClassBuilder<LogToScreen>& c);

  // Template fields. Capped unless the template says otherwise: a console left open
  // through a long session must not grow without end.
  bool restrictLogCount = true;
  int maxLogs = 1000;

  std::deque<Log> logs;  // Oldest first.
  eng::Vec2 scrollPosition;
  bool collapse = false;
  // Top-left GUI pixels; the top quarter of the screen, set when first enabled.
  eng::Rect windowRect;

  static const std::map<eng::LogType, eng::Color> logTypeColors;
  static const eng::GuiContent clearLabel;
  static const eng::GuiContent collapseLabel;
  static const eng::GuiContent closeLabel;

  // The log listener: every message while enabled.
  void HandleLog(const std::string& message, const std::string& stackTrace, eng::LogType type);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void TrimExcessLogs();
  void DrawConsoleWindow(int windowID);
  void DrawLogsList();
  void DrawToolbar();

  int m_ListenerId = 0;
  bool m_WindowRectSet = false;
  bool m_Drawing = false;
  // Messages logged while the console draws itself; added once the pass is over.
  std::vector<Log> m_Arrived;
};

// Shows the scene's console when it is hidden and hides it when it is shown (the
// developer key). False when the scene has no console.
bool ToggleLogToScreen(eng::Scene& scene);

}  // namespace nudge
