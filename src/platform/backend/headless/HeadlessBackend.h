// The backend with no window: fixed frames of 1/60 s on a 640 × 1136 screen,
// text measured by the approximate measurer, nothing shown. Scenario scripts,
// the monkey and machines without a display run on it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/backend/Backend.h"

namespace eng {

class HeadlessBackend : public Backend {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr Vec2 kScreenPixels{640.0f, 1136.0f};

  // Makes the renderer that draws screenshots (an offscreen window backend);
  // null when it cannot.
  using RendererFactory = std::function<std::unique_ptr<Backend>()>;

  HeadlessBackend();
  ~HeadlessBackend() override;

  // Where screenshots get drawn; without one, SaveScreenshot fails.
  void SetScreenshotRenderer(RendererFactory factory) { m_MakeRenderer = std::move(factory); }

  // No window, so no events: input comes from the scenario driver or the monkey.
  bool PumpEvents(Engine& engine) override;
  void Present(const DrawList& list) override;
  // Draws through the screenshot renderer, made on first use; false (logged)
  // when there is none. Labels were laid out by the approximate measurer, so
  // text may sit slightly differently than in a window.
  bool SaveScreenshot(const DrawList& list, const std::string& path) override;
  double Now() const override;
  Vec2 ScreenPixels() const override { return kScreenPixels; }
  const TextMeasurer& Measurer() const override { return *m_Measurer; }

  uint64_t PresentedFrames() const { return m_Presented; }

 private:
  std::unique_ptr<TextMeasurer> m_Measurer;
  RendererFactory m_MakeRenderer;
  std::unique_ptr<Backend> m_Renderer;
  bool m_RendererFailed = false;
  std::chrono::steady_clock::time_point m_Start;
  uint64_t m_Presented = 0;
};

}  // namespace eng
