#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests of the remote fetch
// and the analytics sender. It answers every request with a scripted reply (one for all paths, or
// one per path): a status, a body, extra header lines and a delay before answering, or never
// answers at all (holding the connection open until the server stops). A request's body (by its
// Content-Length) is read and kept. Connections are served one after another on the server's own
// thread.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra "Name: value" lines
    std::chrono::milliseconds delay{0};
    bool neverAnswer = false;
    bool closeDelimited = false;  // no Content-Length: the body ends when the connection closes
  };

  explicit HttpTestServer(Reply reply) : reply_(std::move(reply)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("socket failed");
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0) {
      ::close(listen_);
      throw std::runtime_error("bind/listen failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe2(stop_, O_CLOEXEC) != 0) {
      ::close(listen_);
      throw std::runtime_error("pipe failed");
    }
    thread_ = std::thread([this] { Run(); });
  }

  ~HttpTestServer() { Stop(); }
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  // Stops serving and closes every connection (a held one too); later connects are refused.
  void Stop() {
    if (!thread_.joinable()) return;
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(stop_[1], &byte, 1);
    thread_.join();
    for (int fd : held_) ::close(fd);
    held_.clear();
    ::close(listen_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  // The reply for the requests from now on whose path has no reply of its own.
  void SetReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }

  // The reply for requests of exactly this path (query included) instead of the default one.
  void SetReplyFor(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    byPath_[path] = std::move(reply);
  }

  std::uint16_t Port() const { return port_; }
  std::string Url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int RequestCount() const { return requests_.load(); }
  // Connections accepted, whether or not an HTTP request followed.
  int ConnectionCount() const { return connections_.load(); }
  // The request line and headers of the last request, as received.
  std::string LastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }
  // The bodies of every request so far, in arrival order.
  std::vector<std::string> Bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  static const char* Reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 302: return "Found";
      case 400: return "Bad Request";
      case 404: return "Not Found";
      case 429: return "Too Many Requests";
      case 500: return "Internal Server Error";
      case 503: return "Service Unavailable";
      default: return "Status";
    }
  }

  static std::size_t ContentLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    return static_cast<std::size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
  }

  // Waits for `fd` to be readable; false when the server is stopping or the wait ran out.
  bool WaitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
      const int r = ::poll(fds, 2, timeoutMs);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || (fds[1].revents & POLLIN)) return false;
      return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }
  }

  void Run() {
    for (;;) {
      if (!WaitReadable(listen_, -1)) return;
      const int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      ++connections_;
      if (!Serve(conn)) return;
    }
  }

  // False when the server is stopping.
  bool Serve(int conn) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (!WaitReadable(conn, 5000)) {
        ::close(conn);
        return true;
      }
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) {
        ::close(conn);
        return true;
      }
      request.append(buf, static_cast<std::size_t>(n));
    }
    const std::size_t headEnd = request.find("\r\n\r\n") + 4;
    const std::size_t length = ContentLength(request.substr(0, headEnd));
    while (request.size() < headEnd + length) {
      if (!WaitReadable(conn, 5000)) break;
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    Reply reply;
    {
      std::lock_guard lock(mutex_);
      lastRequest_ = request.substr(0, headEnd - 4);
      bodies_.push_back(request.substr(headEnd, length));
      // "GET <path> HTTP/1.1"
      const std::size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      auto it = byPath_.find(path);
      reply = it != byPath_.end() ? it->second : reply_;
    }
    ++requests_;
    if (reply.neverAnswer) {
      held_.push_back(conn);
      return true;
    }
    if (reply.delay.count() > 0) {
      pollfd stop{stop_[0], POLLIN, 0};
      if (::poll(&stop, 1, static_cast<int>(reply.delay.count())) > 0) {
        ::close(conn);
        return false;
      }
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    out += "Content-Type: application/json\r\n";
    if (!reply.closeDelimited) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const std::string& h : reply.headers) out += h + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
      const ssize_t n = ::send(conn, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(conn);
    return true;
  }

  Reply reply_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::vector<int> held_;
  std::atomic<int> requests_{0};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::string lastRequest_;
  std::vector<std::string> bodies_;
  std::map<std::string, Reply> byPath_;
};
