/*
 * Takes the place of a window: it reports no events, counts frames without showing them and passes
 * screenshots to a renderer built on demand.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Log.h"
#include "platform/scene/DrawList.h"
#include "platform/scene/TextMeasurer.h"

namespace eng {

HeadlessBackend::HeadlessBackend()
    : m_Measurer(MakeApproximateTextMeasurer()), m_Start(std::chrono::steady_clock::now()) {}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::PumpEvents(Engine& /*engine*/) { return true; }

void HeadlessBackend::Present(const DrawList& /*list*/) { ++m_Presented; }

bool HeadlessBackend::SaveScreenshot(const DrawList& list, const std::string& path) {
  // A factory that returns null is not asked again. Without a factory nothing is marked as failed,
  // so one set later still gets its try.
  if (m_Renderer == nullptr && m_MakeRenderer && !m_RendererFailed) {
    m_Renderer = m_MakeRenderer();
    m_RendererFailed = m_Renderer == nullptr;
  }
  if (m_Renderer == nullptr) {
    Log::Error("Cannot save the screenshot '" + path +
               "': this headless run has no offscreen renderer");
    return false;
  }
  return m_Renderer->SaveScreenshot(list, path);
}

double HeadlessBackend::Now() const {
  // The steady clock ignores changes to the system time.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
}

}  // namespace eng
