// Fetches one record from a web address: the answer's body is Base64 text of a UTF-8 JSON
// object. Each request runs as a routine on this component, so the game never waits for
// the network; a slow, silent or hostile server costs at most the limits of Options().
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "platform/scene/Component.h"
#include "platform/services/Services.h"

namespace nudge {

class HttpRequestManager final : public eng::Component {
 public:
  static inline HttpRequestManager* Instance = nullptr;

  ~HttpRequestManager() override;
  const char* ClassName() const override { return "HttpRequestManager"; }

  // Time-outs for the connection and the whole request, and the largest body taken.
  static eng::HttpOptions Options();

  void Init() { Instance = this; }

  // Starts the request and returns at once. A decoded answer calls `finishCallBack` with
  // the record read from it (members it lacks keep T's defaults). A transport failure
  // or an error status calls back with a default T when `FailedToDo` is set, else not at
  // all. A body that is not Base64, not UTF-8 or not a T logs one error and calls back
  // nothing. T needs a default constructor and a ReadRecord(json, T&, error) beside it.
  template <class T>
  void Request(const std::string& url, std::function<void(T)> finishCallBack, bool FailedToDo) {
    Request<T>(url, std::move(finishCallBack), FailedToDo, Options());
  }
  // The same within other limits.
  template <class T>
  void Request(const std::string& url, std::function<void(T)> finishCallBack, bool FailedToDo,
               const eng::HttpOptions& limits);

  // Base64, strictly, then UTF-8: the body as text, or false with `error` saying why.
  static bool DecodeBody(std::string_view body, std::string& text, std::string& error);

 protected:
  void OnDestroy() override;

 private:
  using RecordReader = std::function<bool(const nlohmann::json& json, std::string& error)>;

  void StartRequest(const std::string& url, const eng::HttpOptions& limits, RecordReader readRecord,
                    std::function<void()> onFailed);
  static void Answered(const std::string& url, const eng::HttpResponse& response,
                       const RecordReader& readRecord, const std::function<void()>& onFailed);
};

template <class T>
void HttpRequestManager::Request(const std::string& url, std::function<void(T)> finishCallBack,
                                 bool FailedToDo, const eng::HttpOptions& limits) {
  RecordReader readRecord = [finishCallBack](const nlohmann::json& json, std::string& error) {
    T record;
    if (!ReadRecord(json, record, error)) return false;
    if (finishCallBack) finishCallBack(std::move(record));
    return true;
  };
  std::function<void()> onFailed;
  if (FailedToDo) {
    onFailed = [finishCallBack] {
      if (finishCallBack) finishCallBack(T());
    };
  }
  StartRequest(url, limits, std::move(readRecord), std::move(onFailed));
}

}  // namespace nudge
