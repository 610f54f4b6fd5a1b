// A small HTTP/1.1 server on 127.0.0.1, on a port the system picks, for the tests and
// benchmarks of what the game fetches. One thread answers each request by its path
// through a handler; nothing outside the loopback address is ever contacted. It takes
// at most `maxConnections` connections and stops by itself after `lifetime`.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
 public:
  // What the server does with one request.
  struct Reply {
    std::string raw;    // The whole response, sent as it stands.
    bool hold = false;  // Keep the connection open and never answer.

    // A response with this status and body, closing the connection.
    static Reply Status(int code, const std::string& body);
    static Reply Raw(std::string response) { return {std::move(response), false}; }
    static Reply Hold() { return {{}, true}; }
  };
  // Called on the server's thread with the request's path (with its query).
  using Handler = std::function<Reply(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler, int maxConnections = 64,
                              std::chrono::seconds lifetime = std::chrono::seconds(60));
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool Ok() const { return m_Port != 0; }
  uint16_t Port() const { return m_Port; }
  // `path` starts with '/'.
  std::string Url(const std::string& path) const;
  int Accepted() const { return m_Accepted.load(); }
  // Every path asked for so far, in order.
  std::vector<std::string> Paths();

 private:
  void Run(std::chrono::steady_clock::time_point deadline);
  void Serve(int client);
  void ReleaseHungUp(const std::vector<int>& ready);

  Handler m_Handler;
  int m_MaxConnections;
  int m_Listener = -1;
  uint16_t m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Accepted{0};
  std::vector<int> m_Held;  // Server thread only, then the destructor.
  std::mutex m_Mutex;
  std::vector<std::string> m_Paths;  // Guarded by m_Mutex.
  std::thread m_Thread;
};

// A port on 127.0.0.1 that nothing listens on.
uint16_t ClosedLoopbackPort();

}  // namespace testsupport
