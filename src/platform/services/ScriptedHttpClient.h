// An HTTP client for scripted runs: each request takes the answer a script set for the
// next request, or fails as a transport error when none is set. Nothing leaves the
// machine. The answers live outside the client, so one set before a restart reaches the
// client of the next engine.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace eng {

class ScriptedHttpClient : public HttpClient {
 public:
  // What the script has set up, shared by every client of one run.
  struct Script {
    std::optional<HttpResponse> next;  // Taken by the next request.
  };

  explicit ScriptedHttpClient(std::shared_ptr<Script> script) : m_Script(std::move(script)) {}

  // The answer arrives on the next Pump, as a network's would. A body over the
  // request's size cap and a status outside 2xx are errors, as with the real client.
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) override;
  void Pump() override;

  static HttpResponse Answer(std::string body) { return {200, std::move(body), {}}; }
  static HttpResponse TransportError() { return {0, {}, "no network in this run"}; }

 private:
  std::shared_ptr<Script> m_Script;
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>> m_Pending;
};

}  // namespace eng
