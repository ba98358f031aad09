#pragma once
// Test helper: a local HTTP server that records every POST to /collect and answers with `status`
// (switchable while it runs).
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/local_server.h"

namespace analyticstest {

class RecordingServer {
 public:
  struct Request {
    std::string body;
    std::string contentType;
    std::string key;  // the address's query value, to prove it arrived intact
  };

  RecordingServer() {
    local_.server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back({req.body, req.get_header_value("Content-Type"), req.get_param_value("key")});
      }
      res.status = status.load();
      res.set_content("{}", "application/json");
    });
  }

  bool Start() { return local_.Start(); }
  std::string Url(const std::string& query = "") const { return local_.Url("/collect" + query); }

  std::vector<Request> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::size_t count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
  }

  std::atomic<int> status{200};

 private:
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  nettest::LocalServer local_;
};

}  // namespace analyticstest
