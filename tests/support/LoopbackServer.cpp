/*
 * Runs an HTTP server on a background thread and records what it is asked. The constructor binds,
 * starts the thread and returns once the server is running, so a test can send requests straight
 * away. Handlers on the server's threads write the counts and headers that the test's thread
 * reads, so both sides take the same mutex.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

// `mutex` guards `counts` and `headers`. `stopping` is atomic because waiting handlers read it
// without the lock.
struct LoopbackServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, int> counts;
  std::map<std::string, std::multimap<std::string, std::string>> headers;
  std::atomic<bool> stopping{false};
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
  // Binding happens before the thread starts, so the port is known, and a failure can be thrown,
  // on the caller's thread.
  state_->port = state_->server.bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("loopback server could not bind");
  // The thread holds a plain pointer to the state, which stays valid because the destructor joins
  // the thread before the state is freed.
  state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
  while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // Set before `stop()`, so a handler in the middle of its delay leaves its wait early.
  state_->stopping = true;
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

// The delay is rounded up to steps of 10 ms: 25 waits at 0, 10 and 20, so at least 30 ms.
void LoopbackServer::Serve(const std::string& path, int status, std::string body, std::string contentType,
                           int delayMilliseconds) {
  State* state = state_.get();
  state->server.Get(path, [state, path, status, body = std::move(body), contentType = std::move(contentType),
                           delayMilliseconds](const httplib::Request& request, httplib::Response& response) {
    {
      // The lock is released before the delay, so a test can see the request counted while its
      // answer is still held back.
      std::lock_guard lock(state->mutex);
      ++state->counts[path];
      auto& kept = state->headers[path];
      kept.clear();
      for (const auto& [name, value] : request.headers) {
        if (name == "Host" || name == "Connection" || name == "User-Agent" || name == "Accept-Encoding" ||
            name.starts_with("REMOTE_") || name.starts_with("LOCAL_"))
          continue;
        kept.emplace(name, value);
      }
    }
    // Sleeps in short steps so that stopping the server is not held up by a long delay.
    for (int waited = 0; waited < delayMilliseconds && !state->stopping; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    response.status = status;
    response.set_content(body, contentType.c_str());
  });
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

int LoopbackServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->counts.find(path);
  // An unknown path counts as 0, and looking it up adds no entry to the map.
  return found == state_->counts.end() ? 0 : found->second;
}

std::multimap<std::string, std::string> LoopbackServer::LastHeaders(const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  const auto found = state_->headers.find(path);
  return found == state_->headers.end() ? std::multimap<std::string, std::string>{} : found->second;
}
}  // namespace testing_support
