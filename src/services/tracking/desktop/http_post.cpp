/*
 * Runs one blocking POST on a fresh libcurl handle and sorts the outcome into a cancel, a
 * transport error, or a status with an optional retry delay. The handle borrows the request's URL
 * and body, the cancel flag, the error buffer and the header list, so they must all stay in place
 * until the transfer ends. Another thread's cancel is seen through the progress callback, which
 * libcurl calls during the transfer.
 */
#include "services/tracking/desktop/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Kestrel::Tracking {

namespace {

// Returning the full size tells libcurl the chunk was consumed; a smaller count would end the
// transfer with a write error.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Called by libcurl while it waits too (about once a second when nothing moves); non-zero aborts.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load(std::memory_order_acquire) ? 1 : 0;
}

}  // namespace

HttpPostResult HttpPost(const HttpPostRequest& request, const std::atomic<bool>& cancel) {
  // Set up once for the process and never torn down: a worker left running at exit may still use it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  HttpPostResult result;
  char errorText[CURL_ERROR_SIZE] = {};
  const std::string contentType = "Content-Type: " + request.contentType;
  // "Expect:" with no value stops libcurl from adding that header itself and then waiting for a
  // 100 Continue before it sends a larger body.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(curl_slist_append(nullptr, contentType.c_str()), "Expect:"), &curl_slist_free_all);
  // Declared after the header list, so it is destroyed first and never points at a freed list.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
  if (!easy || !headers) {
    result.transportError = "cannot create a transfer";
    return result;
  }
  // libcurl reads a total time-out of 0 as no limit, so zero and negative values become 1 ms.
  const long timeoutMs = std::max(1L, static_cast<long>(request.timeout.count()));
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  // libcurl does not copy these bytes. The size set next lets the body hold zero bytes.
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "caboose-siege");
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Discard);
  // Progress callbacks are off by default; without this line `cancel` would go unnoticed.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));

  const CURLcode code = curl_easy_perform(e);
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.cancelled = true;
    result.transportError = "cancelled";
    return result;
  }
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every error, hence the general text as a fallback.
    result.transportError = errorText[0] ? errorText : curl_easy_strerror(code);
    return result;
  }
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
  curl_off_t retryAfter = 0;
  // libcurl gives 0 when there is no such header, and the result then keeps its -1.
  if (curl_easy_getinfo(e, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
    result.retryAfterSeconds = static_cast<long long>(retryAfter);
  }
  return result;
}

}  // namespace Kestrel::Tracking
