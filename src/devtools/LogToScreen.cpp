/*
 * Collects log messages through a logger listener and draws them in a GUI window. The listener is
 * added on enable and removed on disable or destruction, with m_ListenerId at 0 meaning that none
 * is registered. A drawing pass sets m_Drawing, which makes HandleLog park new messages in
 * m_Arrived; OnGUI moves them into the list when the pass ends and then trims it. This way no
 * message is added or trimmed while the list is being walked.
 */
#include "devtools/LogToScreen.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace nudge {

namespace {

constexpr eng::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

const std::map<eng::LogType, eng::Color> LogToScreen::logTypeColors = {
    {eng::LogType::Assert, eng::Color::White()},
    {eng::LogType::Error, kRed},
    {eng::LogType::Exception, kRed},
    {eng::LogType::Log, eng::Color::White()},
    {eng::LogType::Warning, kYellow},
};

const eng::GuiContent LogToScreen::clearLabel{"Clear", "Clear the contents of the console."};
const eng::GuiContent LogToScreen::collapseLabel{"Collapse", "Hide repeated messages."};
const eng::GuiContent LogToScreen::closeLabel{"Close", "Hide Consolo."};

LogToScreen::~LogToScreen() {
  // A scene torn down with the engine destroys its components without disabling them;
  // the log outlives them all and must not call back into freed memory.
  Unsubscribe();
}

void LogToScreen::Reflect(eng::ClassBuilder<LogToScreen>& c) {
  c.Field("restrictLogCount", &LogToScreen::restrictLogCount);
  c.Field("maxLogs", &LogToScreen::maxLogs);
}

void LogToScreen::OnEnable() {
  // Runs on the first enable only, so later ones keep the window's last rectangle. The integer
  // division below drops the remainder: a height of 750 gives a window 187 pixels high.
  if (!m_WindowRectSet) {
    const eng::Vec2 screen = GetEngine().Config().screenSize;
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    windowRect = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height / 4)};
    m_WindowRectSet = true;
  }
  if (restrictLogCount && maxLogs < 0) {
    eng::Log::Error("LogToScreen: maxLogs is " + std::to_string(maxLogs) +
                    "; the console keeps no messages");
  }
  Subscribe();
}

void LogToScreen::OnDisable() { Unsubscribe(); }

void LogToScreen::Subscribe() {
  // A second registration would deliver each message twice and lose the first id, which
  // Unsubscribe needs.
  if (m_ListenerId != 0) return;
  m_ListenerId = eng::GetLogger().AddListener(
      [this](const std::string& message, const std::string& stackTrace, eng::LogType type) {
        HandleLog(message, stackTrace, type);
      });
}

void LogToScreen::Unsubscribe() {
  if (m_ListenerId == 0) return;
  eng::GetLogger().RemoveListener(m_ListenerId);
  m_ListenerId = 0;
}

void LogToScreen::HandleLog(const std::string& message, const std::string& stackTrace,
                            eng::LogType type) {
  // The list is being walked while the console draws (a GUI error, say): add it after.
  if (m_Drawing) {
    m_Arrived.push_back({message, stackTrace, type});
    return;
  }
  logs.push_back({message, stackTrace, type});
  TrimExcessLogs();
}

void LogToScreen::TrimExcessLogs() {
  if (!restrictLogCount) return;
  // A negative maxLogs counts as 0, which empties the list; with 1000, message 1001 pushes out the
  // oldest.
  const size_t cap = maxLogs > 0 ? static_cast<size_t>(maxLogs) : 0;
  while (logs.size() > cap) logs.pop_front();
}

void LogToScreen::OnGUI() {
  m_Drawing = true;
  windowRect = GetEngine().GetGui().Window(
      kWindowId, windowRect, "Console", [this](int windowID) { DrawConsoleWindow(windowID); },
      false);
  m_Drawing = false;
  // Messages that arrived during the pass survive a press of Clear in it, since they join the list
  // only now.
  for (Log& log : m_Arrived) logs.push_back(std::move(log));
  m_Arrived.clear();
  TrimExcessLogs();
}

void LogToScreen::DrawConsoleWindow(int /*windowID*/) {
  DrawLogsList();
  DrawToolbar();
}

void LogToScreen::DrawLogsList() {
  eng::Gui& gui = GetEngine().GetGui();
  scrollPosition = gui.BeginScrollView(scrollPosition);
  for (size_t i = 0; i < logs.size(); ++i) {
    const Log& log = logs[i];
    // Only neighbours are compared, and only by text: A, A, B, A shows as A, B, A, and a run takes
    // the colour of its first entry.
    if (collapse && i > 0 && log.message == logs[i - 1].message) continue;
    const auto colour = logTypeColors.find(log.type);
    gui.SetContentColor(colour != logTypeColors.end() ? colour->second : eng::Color::White());
    gui.Label(log.message);
  }
  gui.EndScrollView();
  // Puts white back, so the toolbar drawn next does not take the last message's colour.
  gui.SetContentColor(eng::Color::White());
}

void LogToScreen::DrawToolbar() {
  eng::Gui& gui = GetEngine().GetGui();
  gui.BeginHorizontal();
  if (gui.Button(clearLabel)) logs.clear();
  if (gui.Button(closeLabel)) SetEnabled(false);
  eng::GuiOptions natural;
  natural.expandWidth = false;
  collapse = gui.Toggle(collapse, collapseLabel, natural);
  gui.EndHorizontal();
}

bool ToggleLogToScreen(eng::Scene& scene) {
  LogToScreen* console = scene.Root().GetComponentInChildren<LogToScreen>(true);
  if (console == nullptr) return false;
  console->SetEnabled(!console->Enabled());
  return true;
}

}  // namespace nudge
