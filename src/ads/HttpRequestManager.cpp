/*
 * Takes a request from address to record in stages. StartRequest begins the GET and leaves a
 * routine to wait for it, Answered sorts the finished response, and DecodeBody turns its body into
 * text for the JSON parser and then the typed reader. A stage that fails ends the request, so at
 * most one of readRecord and onFailed runs. Only a response with its error set can lead to
 * onFailed; a body that arrives but cannot be used is just logged.
 */
#include "ads/HttpRequestManager.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Encoding.h"
#include "platform/core/Log.h"
#include "platform/routine/Routine.h"

namespace nudge {

namespace {

// The switch's answer is a few dozen bytes; anything near this is not from our server.
constexpr size_t kMaxBodyBytes = 16 * 1024;
constexpr long kConnectTimeoutMs = 3000;
// Spans the connection too: one that takes the full 3000 ms leaves 5000 ms for the answer.
constexpr long kTotalTimeoutMs = 8000;

}  // namespace

HttpRequestManager::~HttpRequestManager() {
  // The comparison keeps an older manager from clearing the pointer after another one's Init has
  // taken it over.
  if (Instance == this) Instance = nullptr;
}

void HttpRequestManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

eng::HttpOptions HttpRequestManager::Options() {
  eng::HttpOptions options;
  options.connectTimeoutMs = kConnectTimeoutMs;
  options.totalTimeoutMs = kTotalTimeoutMs;
  options.maxBodyBytes = kMaxBodyBytes;
  return options;
}

bool HttpRequestManager::DecodeBody(std::string_view body, std::string& text, std::string& error) {
  eng::DecodeResult bytes = eng::DecodeBase64(body);
  if (!bytes.Ok()) {
    // Worded to continue "The answer from <url> " in Answered's log line.
    error = "is not Base64 (" + bytes.error + ")";
    return false;
  }
  size_t offset = 0;
  if (!eng::IsValidUtf8(bytes.bytes, &offset)) {
    error = "decodes to bytes that are not UTF-8 text (byte " + std::to_string(offset) + ")";
    return false;
  }
  // Reached only after both checks, so a failed decode leaves the caller's text untouched.
  text = std::move(bytes.bytes);
  return true;
}

void HttpRequestManager::StartRequest(const std::string& url, const eng::HttpOptions& limits,
                                      RecordReader readRecord, std::function<void()> onFailed) {
  std::shared_ptr<eng::HttpRequest> request = GetEngine().Http().Get(url, limits);
  // The steps run after this call has returned, so they hold copies of the address and callbacks,
  // and share ownership of the request until its response is read.
  StartRoutine(eng::Routine::Steps({
      [request] { return eng::Wait::Until([request] { return request->IsDone(); }); },
      [request, url, readRecord = std::move(readRecord), onFailed = std::move(onFailed)] {
        Answered(url, request->Response(), readRecord, onFailed);
        return eng::Wait::Done();
      },
  }));
}

void HttpRequestManager::Answered(const std::string& url, const eng::HttpResponse& response,
                                  const RecordReader& readRecord,
                                  const std::function<void()>& onFailed) {
  if (!response.error.empty()) {
    // With defaults to go on with, an unreachable host is part of normal play
    // (offline, a captive network), not a fault.
    if (onFailed) {
      eng::Log::Info("Request to " + url + " failed: " + response.error +
                     "; going on with the defaults");
      onFailed();
    } else {
      eng::Log::Warning("Request to " + url + " failed: " + response.error);
    }
    return;
  }
  std::string text;
  std::string error;
  if (!DecodeBody(response.body, text, error)) {
    eng::Log::Error("The answer from " + url + " " + error + "; it is ignored");
    return;
  }
  eng::Log::Info("Receive:" + text);
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    eng::Log::Error("The answer from " + url + " is not JSON (" + e.what() + "); it is ignored");
    return;
  }
  // On success the reader has already handed the record to the caller's callback, so only a
  // refusal is left to handle.
  if (!readRecord(json, error)) {
    eng::Log::Error("The answer from " + url + " does not fit its record (" + error +
                    "); it is ignored");
  }
}

}  // namespace nudge
