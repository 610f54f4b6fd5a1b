/*
 * Serves canned HTTP replies on the loopback address from one background thread. The constructor
 * binds and listens, then starts Run, which polls the listener together with the held sockets.
 * Serve reads each new connection's request, records the path and asks the handler for a reply,
 * then either sends it and closes or parks the socket in m_Held. The thread owns m_Held until the
 * destructor has joined it, while m_Paths is shared with callers under m_Mutex.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace testsupport {

namespace {
using Clock = std::chrono::steady_clock;

// The port stays 0 from the value initialisation, which makes bind pick a free one.
sockaddr_in Loopback() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}
}  // namespace

// Content-Length counts the body's bytes, so a body of "hello" gives 5, and an empty body gives 0.
LoopbackHttpServer::Reply LoopbackHttpServer::Reply::Status(int code, const std::string& body) {
  return Raw("HTTP/1.1 " + std::to_string(code) + " Answer\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, int maxConnections,
                                       std::chrono::seconds lifetime)
    : m_Handler(std::move(handler)), m_MaxConnections(maxConnections) {
  m_Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback();
  socklen_t length = sizeof address;
  // On a failure here m_Port stays 0, so Ok() is false and no thread starts. On success
  // getsockname has replaced port 0 in the address with the port actually bound.
  if (m_Listener < 0 || ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(m_Listener, 64) != 0 ||
      ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  m_Port = ntohs(address.sin_port);
  const auto deadline = Clock::now() + lifetime;
  m_Thread = std::thread([this, deadline] { Run(deadline); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The join must come before the closes, because the thread polls these same descriptors and
  // edits m_Held.
  m_Stop = true;
  if (m_Thread.joinable()) m_Thread.join();
  for (int fd : m_Held) ::close(fd);
  if (m_Listener >= 0) ::close(m_Listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<std::string> LoopbackHttpServer::Paths() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Paths;
}

void LoopbackHttpServer::Run(Clock::time_point deadline) {
  std::vector<pollfd> watched;
  std::vector<int> ready;
  while (!m_Stop && Clock::now() < deadline) {
    // Held connections are watched too, and let go once the client hangs up.
    watched.assign(1, pollfd{m_Listener, POLLIN, 0});
    for (int fd : m_Held) watched.push_back(pollfd{fd, POLLIN, 0});
    // The 20 ms timeout lets the loop look at m_Stop and the deadline again even when no client
    // does anything.
    if (::poll(watched.data(), watched.size(), 20) <= 0) continue;
    ready.clear();
    // Index 0 is the listener, so held sockets start at 1. They are copied to a separate list
    // because ReleaseHungUp erases from m_Held.
    for (size_t i = 1; i < watched.size(); ++i) {
      if (watched[i].revents != 0) ready.push_back(watched[i].fd);
    }
    ReleaseHungUp(ready);
    if ((watched[0].revents & POLLIN) == 0 || m_Accepted >= m_MaxConnections) continue;
    const int client = ::accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++m_Accepted;
    Serve(client);
  }
}

void LoopbackHttpServer::ReleaseHungUp(const std::vector<int>& ready) {
  for (int fd : ready) {
    char scratch[2048];
    // Further bytes from a held client are thrown away. Zero means it hung up and a negative
    // result is an error, and both end the hold.
    if (::recv(fd, scratch, sizeof scratch, 0) > 0) continue;
    ::close(fd);
    m_Held.erase(std::find(m_Held.begin(), m_Held.end(), fd));
  }
}

// Reads the request head (for at most a second) and answers it by its path.
void LoopbackHttpServer::Serve(int client) {
  std::string head;
  char buffer[1024];
  const auto until = Clock::now() + std::chrono::seconds(1);
  // The blank line ends the request head. The size and time limits stop a client that never sends
  // one from blocking the only thread.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 && Clock::now() < until) {
    pollfd wait{client, POLLIN, 0};
    if (::poll(&wait, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  // For "GET /a?x=1 HTTP/1.1" start is 4 and the next space is at 10, which gives the six
  // characters "/a?x=1". Without a space, npos + 1 wraps to 0 and the whole text is taken.
  const size_t start = head.find(' ') + 1;
  const std::string path = head.substr(start, head.find(' ', start) - start);
  {
    // The lock ends before the handler runs, so a handler may call Paths() without deadlocking.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Paths.push_back(path);
  }
  const Reply reply = m_Handler(path);
  if (reply.hold) {
    m_Held.push_back(client);
    return;
  }
  size_t sent = 0;
  while (sent < reply.raw.size()) {
    // A send may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
    // client that has gone away into an error return instead of a SIGPIPE that would end the
    // process.
    const ssize_t n =
        ::send(client, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::shutdown(client, SHUT_WR);
  ::close(client);
}

uint16_t ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback();
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace testsupport
