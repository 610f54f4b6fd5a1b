/*
 * Runs HTTP GETs through libcurl on one worker thread, so the caller does not wait for the
 * network. Get files the request in m_Pending and hands a Job with the same id to the worker
 * through incoming; the worker runs it and puts the outcome in finished, where Pump picks it up
 * and ends the request. Jobs and outcomes cross threads only through those two lists, under one
 * mutex. Requests refused up front wait in m_Rejected and never reach the worker. A request ends
 * only in Pump or in the destructor.
 */
#include "platform/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace eng {

namespace {

constexpr long kMaxRedirects = 5;
// Longest sleep of the worker when no transfer has anything to do. It does not delay new requests,
// since Get wakes the worker.
constexpr int kIdlePollMs = 1000;
constexpr const char* kUserAgent = "Nudge/0.1";

// One transfer as the worker sees it; the main thread never touches it.
struct Job {
  uint64_t id = 0;
  std::string url;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  // Set by OnBody so that Outcome can name the size cap; libcurl itself would report only a write
  // error.
  bool tooLarge = false;
  const std::atomic<bool>* stopping = nullptr;
  // libcurl keeps pointers to this buffer and to the Job itself, so a Job must not move in memory
  // while its transfer exists. The lists therefore hold unique_ptrs, and only those move.
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 10 and 8
  // bytes held, 2 more are accepted and 3 abort the transfer. This also catches responses that
  // announce no length.
  if (n > job.options.maxBodyBytes - job.body.size()) {
    job.tooLarge = true;
    return CURL_WRITEFUNC_ERROR;
  }
  job.body.append(data, n);
  return n;
}

// Lets the destructor abort a transfer even while libcurl is busy with it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const Job& job = *static_cast<const Job*>(user);
  // A non-zero result makes libcurl abort the transfer.
  return job.stopping->load() ? 1 : 0;
}

std::string LargerThan(size_t bytes) {
  return "response larger than " + std::to_string(bytes) + " bytes";
}

bool HasWebScheme(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Sets every option of a transfer; false (with the reason in `error`) if one is refused.
bool Configure(Job& job, std::string& error) {
  CURL* e = job.easy;
  const auto ok = [&error](CURLcode code, const char* what) {
    if (code == CURLE_OK) return true;
    error = std::string("cannot set up the transfer (") + what + "): " + curl_easy_strerror(code);
    return false;
  };
  const HttpOptions& o = job.options;
  // The chain stops at the first refused option, so the error names that one. Redirects get their
  // own scheme limit because HasWebScheme sees only the first address.
  return ok(curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()), "address") &&
         ok(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"), "protocols") &&
         ok(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "redirects") &&
         ok(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L), "redirects") &&
         ok(curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects), "redirects") &&
         ok(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L), "method") &&
         ok(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs), "time-out") &&
         ok(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs), "time-out") &&
         // 0 means "no limit" to libcurl; the body callback enforces an empty cap itself.
         (o.maxBodyBytes == 0 || ok(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                                     static_cast<curl_off_t>(o.maxBodyBytes)),
                                    "size cap")) &&
         ok(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L), "signals") &&
         ok(curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent), "user agent") &&
         ok(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody), "body") &&
         ok(curl_easy_setopt(e, CURLOPT_WRITEDATA, &job), "body") &&
         ok(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L), "progress") &&
         ok(curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress), "progress") &&
         ok(curl_easy_setopt(e, CURLOPT_XFERINFODATA, &job), "progress") &&
         ok(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorText), "errors") &&
         ok(curl_easy_setopt(e, CURLOPT_PRIVATE, &job), "bookkeeping");
}

HttpResponse Outcome(Job& job, CURLcode result) {
  HttpResponse response;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &response.status);
  // Tested first, because a body cut off by OnBody also arrives here as a failed result.
  if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = LargerThan(job.options.maxBodyBytes);
  } else if (result != CURLE_OK) {
    response.error = curl_easy_strerror(result);
    if (job.errorText[0] != '\0') response.error += std::string(": ") + job.errorText;
  } else if (response.status < 200 || response.status > 299) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    // Only a 2xx answer hands over its body; a 404 yields the error "HTTP status 404" and its page
    // is dropped.
    response.body = std::move(job.body);
  }
  return response;
}

}  // namespace

struct CurlHttpClient::Worker {
  // While the thread runs, other threads may use this only for curl_multi_wakeup, which libcurl
  // allows from any thread.
  CURLM* multi = nullptr;
  std::thread thread;
  std::atomic<bool> stopping{false};

  std::mutex mutex;
  std::vector<std::unique_ptr<Job>> incoming;               // Guarded by mutex.
  std::vector<std::pair<uint64_t, HttpResponse>> finished;  // Guarded by mutex.

  // Worker thread only.
  std::vector<std::unique_ptr<Job>> running;
  std::vector<std::unique_ptr<Job>> starting;

  void Run() {
    while (!stopping.load()) {
      StartIncoming();
      int active = 0;
      curl_multi_perform(multi, &active);
      CollectFinished();
      // Woken early by curl_multi_wakeup when a request arrives or the client goes away.
      if (curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr) != CURLM_OK) {
        // Polling itself broke; keep the loop from spinning while transfers time out.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    // Transfers cut off by shutdown publish nothing; the client's destructor ends their requests
    // itself.
    for (auto& job : running) {
      curl_multi_remove_handle(multi, job->easy);
      curl_easy_cleanup(job->easy);
    }
    running.clear();
  }

  void StartIncoming() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The swap keeps the lock short, as setting up transfers happens after it is released. The
      // list handed back is empty because each call clears it at the end.
      starting.swap(incoming);
    }
    for (auto& job : starting) {
      job->stopping = &stopping;
      job->easy = curl_easy_init();
      std::string error = job->easy == nullptr ? "cannot start a transfer" : "";
      if (error.empty() && Configure(*job, error) &&
          curl_multi_add_handle(multi, job->easy) == CURLM_OK) {
        running.push_back(std::move(job));
        continue;
      }
      if (error.empty()) error = "cannot start a transfer";
      if (job->easy != nullptr) curl_easy_cleanup(job->easy);
      // A failed start takes the same road as a finished transfer, so its request still ends in
      // Pump.
      Publish(job->id, HttpResponse{0, {}, error});
    }
    starting.clear();
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [&](const auto& job) { return job->easy == message->easy_handle; });
      if (it == running.end()) continue;
      Job& job = **it;
      // Read the result before the handle is removed: libcurl's message does not survive
      // curl_multi_remove_handle.
      HttpResponse response = Outcome(job, message->data.result);
      curl_multi_remove_handle(multi, job.easy);
      curl_easy_cleanup(job.easy);
      Publish(job.id, std::move(response));
      // This frees the Job that the reference above points to, so it comes last.
      running.erase(it);
    }
  }

  void Publish(uint64_t id, HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex);
    finished.emplace_back(id, std::move(response));
  }
};

CurlHttpClient::CurlHttpClient() {
  const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) {
    Log::Error(std::string("HTTP unavailable: libcurl failed to initialise: ") +
               curl_easy_strerror(init));
    return;
  }
  auto worker = std::make_unique<Worker>();
  worker->multi = curl_multi_init();
  if (worker->multi == nullptr) {
    Log::Error("HTTP unavailable: libcurl could not create a transfer set");
    curl_global_cleanup();
    return;
  }
  try {
    // The thread keeps a raw pointer, which stays valid when the unique_ptr moves into m_Worker
    // because the Worker itself stays put.
    worker->thread = std::thread([w = worker.get()] { w->Run(); });
  } catch (const std::system_error& e) {
    Log::Error(std::string("HTTP unavailable: cannot start its thread: ") + e.what());
    curl_multi_cleanup(worker->multi);
    curl_global_cleanup();
    return;
  }
  // Set only once everything is running, so a non-null m_Worker means that requests can be carried
  // out.
  m_Worker = std::move(worker);
}

CurlHttpClient::~CurlHttpClient() {
  if (m_Worker) {
    // The flag goes up before the wake-up; otherwise the worker could wake, miss it and sleep
    // again.
    m_Worker->stopping.store(true);
    curl_multi_wakeup(m_Worker->multi);
    // The worker uses the transfer set until it returns, so the set is freed only after the join.
    m_Worker->thread.join();
    curl_multi_cleanup(m_Worker->multi);
    m_Worker.reset();
    curl_global_cleanup();
  }
  // Whoever still holds a request sees it end rather than wait forever.
  const HttpResponse cancelled{0, {}, "cancelled: the HTTP client was shut down"};
  // This includes transfers that completed but were not yet pumped: they are still in m_Pending
  // and end as cancelled.
  for (auto& [id, request] : m_Pending) Finish(*request, cancelled);
  for (auto& [request, response] : m_Rejected) Finish(*request, std::move(response));
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url,
                                                 const HttpOptions& options) {
  auto request = MakeRequest(url);
  std::string refusal;
  if (!m_Worker) {
    refusal = "HTTP unavailable: libcurl could not be set up";
  } else if (!HasWebScheme(url)) {
    refusal = "only http and https addresses are fetched";
  } else if (options.connectTimeoutMs <= 0 || options.totalTimeoutMs <= 0) {
    // libcurl reads 0 as "wait for ever".
    refusal = "time-outs must be positive";
  }
  if (!refusal.empty()) {
    // Kept for the next Pump, so the caller has the request in hand before it ends.
    m_Rejected.emplace_back(request, HttpResponse{0, {}, refusal});
    return request;
  }

  auto job = std::make_unique<Job>();
  job->id = m_NextId++;
  job->url = url;
  job->options = options;
  m_Pending.emplace(job->id, request);
  {
    std::lock_guard<std::mutex> lock(m_Worker->mutex);
    m_Worker->incoming.push_back(std::move(job));
  }
  // If the worker is not polling at this moment, libcurl makes its next poll return at once, so
  // the new job is not left waiting.
  curl_multi_wakeup(m_Worker->multi);
  return request;
}

void CurlHttpClient::Pump() {
  for (auto& [request, response] : m_Rejected) Finish(*request, std::move(response));
  m_Rejected.clear();
  if (!m_Worker) return;
  {
    std::lock_guard<std::mutex> lock(m_Worker->mutex);
    // Requests are finished after the lock is released, so the worker can publish in the meantime.
    m_Arrived.swap(m_Worker->finished);
  }
  for (auto& [id, response] : m_Arrived) {
    auto it = m_Pending.find(id);
    if (it == m_Pending.end()) continue;
    Finish(*it->second, std::move(response));
    m_Pending.erase(it);
  }
  m_Arrived.clear();
}

}  // namespace eng
