/*
 * Queues requests under a mutex and lets worker threads post them over HTTP. Send only appends a
 * job and wakes one worker; that worker takes the oldest job, blocks on the exchange and then runs
 * its completion on its own thread.
 */
#include "packages/backend_client/HttpTransport.h"

#include <httplib.h>

namespace packages::backend_client {

HttpTransport::HttpTransport(HttpTransportSettings settings) : settings_(std::move(settings)) {
  // With zero workers nothing would ever drain the queue, so 0 becomes 1.
  const std::size_t count = settings_.workers == 0 ? 1 : settings_.workers;
  for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

HttpTransport::~HttpTransport() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joining waits for a worker's current exchange and completion, so a completion must not destroy
  // the transport.
  for (std::thread& worker : workers_) worker.join();
}

void HttpTransport::Send(TransportRequest request, Completion done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{std::move(request), std::move(done)});
  }
  wake_.notify_one();
}

void HttpTransport::Work() {
  httplib::Client client(settings_.baseUrl);
  client.set_connection_timeout(settings_.timeoutSeconds, 0);
  client.set_read_timeout(settings_.timeoutSeconds, 0);
  client.set_write_timeout(settings_.timeoutSeconds, 0);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Tested before the queue, so stopping wins over queued work.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    httplib::Headers headers;
    if (!job.request.sessionTicket.empty()) headers.emplace("X-Authorization", job.request.sessionTicket);
    const std::string path = "/Client/" + job.request.operation;
    const httplib::Result result = client.Post(path.c_str(), headers, job.request.body, "application/json");
    TransportResponse response;
    // True for any HTTP answer, a 500 included; only a failed exchange takes the other branch.
    if (result) {
      response.answered = true;
      response.httpStatus = result->status;
      response.body = result->body;
    } else {
      response.failure = httplib::to_string(result.error());
    }
    job.done(std::move(response));
  }
}

}  // namespace packages::backend_client
