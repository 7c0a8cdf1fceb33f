#pragma once
// One HTTP(S) GET with libcurl, blocking, for a worker thread: connect and total time-outs, a cap
// on the body, TLS verification on, only http and https (redirects too, and never from https
// down to http). Nothing here logs or touches the engine, so it is safe off the main thread.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace Kestrel::RemoteConfig {

struct HttpGetRequest {
  std::string url;
  double timeoutSeconds = 4;
  std::size_t maxBodyBytes = 1 << 20;
};

struct HttpGetResult {
  bool cancelled = false;
  bool bodyTooLarge = false;
  // Empty when the transfer completed (whatever the status); else what went wrong.
  std::string transportError;
  long status = 0;  // 0 when no answer arrived
  std::string body;
  long long retryAfterSeconds = -1;  // from a Retry-After header; -1 when absent
};

// Lets another thread stop a transfer in flight; the transfer ends promptly with `cancelled`.
class HttpGetCancel {
 public:
  void Cancel();
  bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  friend HttpGetResult HttpGet(const HttpGetRequest& request, HttpGetCancel& cancel);
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  void* multi_ = nullptr;  // the transfer's multi handle while it runs, to wake its wait
};

HttpGetResult HttpGet(const HttpGetRequest& request, HttpGetCancel& cancel);

// Whether an address may be fetched: a well-formed http or https URL with a host. `reason` says
// why not.
bool IsFetchableUrl(const std::string& url, std::string& reason);
// The address without user name, password, query or fragment, for logs.
std::string UrlForLog(const std::string& url);

}  // namespace Kestrel::RemoteConfig
