// The services the game reaches through the engine: store, audio, HTTP, usage
// statistics and the system browser. Each is an interface; the app picks the
// implementations (files and devices in a window, recording ones headless).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Integer values by string key that survive restarts.
class Store {
 public:
  virtual ~Store() = default;
  virtual int GetInt(const std::string& key, int defaultValue) const = 0;
  // Written through at once: a crash right after SetInt loses nothing.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Wipes every key.
  virtual void DeleteAll() = 0;
};

// One music player (looping) and one effects player (overlapping one-shots).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Makes a clip known under `name`; false (and a logged error) when it cannot be read.
  virtual bool LoadClip(const std::string& name, const std::string& path) = 0;
  // Starts the music clip, or resumes it if it is the paused current clip.
  virtual void PlayMusic(const std::string& clip, bool loop) = 0;
  virtual void PauseMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Plays the clip once, overlapping whatever effect is still sounding.
  virtual void PlayEffect(const std::string& clip) = 0;
};

struct HttpOptions {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  size_t maxBodyBytes = 64 * 1024;
};

struct HttpResponse {
  long status = 0;      // HTTP status; 0 when no answer arrived.
  std::string body;     // Empty unless the transfer completed.
  std::string error;    // Empty on success (a 2xx answer within the limits).
};

// One GET request; its state changes only on the main thread (in HttpClient::Pump).
class HttpRequest {
 public:
  bool IsDone() const { return m_Done; }
  const HttpResponse& Response() const { return m_Response; }
  const std::string& Url() const { return m_Url; }

 private:
  friend class HttpClient;
  std::string m_Url;
  bool m_Done = false;
  HttpResponse m_Response;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options) = 0;
  // Hands finished answers to their requests; called once per frame on the main thread.
  virtual void Pump() = 0;

 protected:
  static std::shared_ptr<HttpRequest> MakeRequest(const std::string& url) {
    auto r = std::make_shared<HttpRequest>();
    r->m_Url = url;
    return r;
  }
  static void Finish(HttpRequest& request, HttpResponse response) {
    request.m_Response = std::move(response);
    request.m_Done = true;
  }
};

using EventParams = std::vector<std::pair<std::string, int>>;

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Fire and forget: a lost event is never an error for the game.
  virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

// Opens an address in the system browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

struct Services {
  std::unique_ptr<Store> store;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<UrlOpener> urls;
};

}  // namespace eng
