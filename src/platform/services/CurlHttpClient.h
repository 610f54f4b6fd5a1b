// GET requests through libcurl on one worker thread. The worker only moves bytes; every
// request's state changes on the main thread, in Pump().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/Services.h"

namespace eng {

class CurlHttpClient : public HttpClient {
 public:
  // A failure to set libcurl up is logged; every request then fails with an error.
  CurlHttpClient();
  // Aborts the transfers still running, joins the worker and finishes their requests
  // with an error; it does not wait for any time-out.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Only http and https addresses are fetched, and redirects may not leave those schemes.
  // A non-2xx status, a time-out or a body over options.maxBodyBytes is an error.
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) override;
  void Pump() override;

  bool Available() const { return m_Worker != nullptr; }
  // Requests handed out and not finished yet.
  size_t PendingCount() const { return m_Pending.size() + m_Rejected.size(); }

 private:
  struct Worker;

  std::unique_ptr<Worker> m_Worker;
  std::map<uint64_t, std::shared_ptr<HttpRequest>> m_Pending;
  // Refused before reaching the worker; finished on the next Pump like any other answer.
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>> m_Rejected;
  // Swapped with the worker's list each Pump, so a quiet frame allocates nothing.
  std::vector<std::pair<uint64_t, HttpResponse>> m_Arrived;
  uint64_t m_NextId = 1;
};

}  // namespace eng
