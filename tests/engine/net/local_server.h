#pragma once
// Test helper: a cpp-httplib server on 127.0.0.1 (any free port) running on its own thread.
// Add handlers to `server` before Start().
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace nettest {

class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  /// False when no port could be bound or the server did not come up within two seconds.
  bool Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!server.is_running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server.is_running();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  httplib::Server server;

 private:
  int port_ = -1;
  std::thread thread_;
};

}  // namespace nettest
