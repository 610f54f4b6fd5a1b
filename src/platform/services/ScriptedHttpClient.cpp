/*
 * Fixes a request's answer inside Get, from the slot shared with the script, and holds it until
 * Pump delivers it.
 */
#include "platform/services/ScriptedHttpClient.h"

#include <utility>

namespace eng {

namespace {

// The same limits the network client applies, so a script sees what a player would.
HttpResponse WithinLimits(HttpResponse response, const HttpOptions& options) {
  // An error already set is kept; otherwise the status 0 of TransportError() would turn into "HTTP
  // status 0".
  if (!response.error.empty()) return response;
  if (response.status < 200 || response.status > 299) {
    return {response.status, {}, "HTTP status " + std::to_string(response.status)};
  }
  if (response.body.size() > options.maxBodyBytes) {
    return {response.status,
            {},
            "response larger than " + std::to_string(options.maxBodyBytes) + " bytes"};
  }
  return response;
}

}  // namespace

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(const std::string& url,
                                                     const HttpOptions& options) {
  auto request = MakeRequest(url);
  HttpResponse response = TransportError();
  if (m_Script && m_Script->next) {
    response = std::move(*m_Script->next);
    // Moving the value out leaves the optional engaged, so without the reset the next request
    // would take the moved-from answer instead of a transport error.
    m_Script->next.reset();
  }
  m_Pending.emplace_back(request, WithinLimits(std::move(response), options));
  return request;
}

void ScriptedHttpClient::Pump() {
  if (m_Pending.empty()) return;
  auto arrived = std::move(m_Pending);
  m_Pending.clear();
  for (auto& [request, response] : arrived) Finish(*request, std::move(response));
}

}  // namespace eng
