#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "packages/backend_client/Transport.h"

namespace backend_client_testing {

/// A transport whose faults the test chooses. Every request is recorded and held; the test then answers it with an
/// envelope, refuses it (no connection), or leaves it unanswered (dropped), in any order and from any thread.
class FaultTransport : public packages::backend_client::Transport {
 public:
  struct Sent {
    packages::backend_client::TransportRequest request;
    Completion done;
  };

  void Send(packages::backend_client::TransportRequest request, Completion done) override;

  /// Answers the `index`-th request made (0-based) with `status` and the envelope text.
  void Answer(std::size_t index, int status, const std::string& envelope);
  /// Answers with a success envelope around `data`.
  void Succeed(std::size_t index, const std::string& data);
  /// Answers with an error envelope.
  void Fail(std::size_t index, int status, const std::string& errorName, int errorCode);
  /// Reports that the connection was refused.
  void Refuse(std::size_t index);

  std::size_t SentCount() const;
  packages::backend_client::TransportRequest Request(std::size_t index) const;

 private:
  Completion Take(std::size_t index);

  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
};

}  // namespace backend_client_testing
