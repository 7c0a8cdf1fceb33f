#pragma once
// One HTTP(S) POST with libcurl, blocking, for a worker thread: connect and total time-outs, TLS
// verification on, only http and https, no redirects (a moved collector is a setting to fix, not
// a batch to resend elsewhere). The answer's body is read and thrown away. Nothing here logs or
// touches the engine, so it is safe off the main thread.
#include <atomic>
#include <chrono>
#include <string>

namespace Kestrel::Tracking {

struct HttpPostRequest {
  std::string url;
  std::string body;
  std::string contentType = "application/x-ndjson";
  std::chrono::milliseconds timeout{10000};
};

struct HttpPostResult {
  // Empty when an answer arrived (whatever its status); else what went wrong.
  std::string transportError;
  bool cancelled = false;
  long status = 0;                   // 0 when no answer arrived
  long long retryAfterSeconds = -1;  // from a Retry-After header; -1 when absent
};

// `cancel` set from another thread ends a transfer in flight within about a second.
HttpPostResult HttpPost(const HttpPostRequest& request, const std::atomic<bool>& cancel);

}  // namespace Kestrel::Tracking
