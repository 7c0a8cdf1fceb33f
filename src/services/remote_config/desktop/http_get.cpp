/*
 * Runs one blocking GET through a libcurl multi handle, so that another thread can interrupt the
 * wait, and offers the URL checks that go with it. HttpGet sets up an easy handle, publishes the
 * multi handle in HttpGetCancel, then alternates between driving the transfer and polling until it
 * finishes, fails or is cancelled. WriteBody collects the answer in a Sink that points into the
 * result and enforces the size cap. The handle shared with Cancel() is guarded by the mutex and
 * withdrawn before it is destroyed.
 */
#include "services/remote_config/desktop/http_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Kestrel::RemoteConfig {

namespace {

void GlobalInit() {
  // Never cleaned up: a transfer abandoned at exit may still be using the library.
  static std::once_flag once;
  // curl_global_init runs once per process, and a second thread arriving during it waits here
  // until the library is ready.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string* body;
  std::size_t limit;
  bool tooLarge = false;
};

// libcurl calls this for each piece of the body as it arrives, so the cap is checked against the
// running total.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // The room left is computed without wrapping below zero. With a limit of 100 and 90 bytes
  // stored, a piece of 10 fits and a piece of 11 is refused.
  if (n > sink->limit - std::min(sink->limit, sink->body->size())) {
    sink->tooLarge = true;
    // Aborts the transfer with a general write error; tooLarge is what lets HttpGet report the
    // real cause.
    return CURL_WRITEFUNC_ERROR;
  }
  sink->body->append(data, n);
  return n;
}

struct UrlHandle {
  CURLU* u = curl_url();
  ~UrlHandle() { curl_url_cleanup(u); }
  // Gives an empty string for a part the URL lacks. libcurl allocates the text, so it is copied
  // and then released with curl_free.
  std::string Part(CURLUPart part) const {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string s(text);
    curl_free(text);
    return s;
  }
};

}  // namespace

void HttpGetCancel::Cancel() {
  // The flag is set before the handle is looked at: if HttpGet has not published it yet, there is
  // nothing to wake, and the loop sees the flag on its first pass.
  cancelled_.store(true, std::memory_order_release);
  // Held during the wake-up, so HttpGet cannot withdraw and destroy the handle in between.
  std::lock_guard lock(mutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool IsFetchableUrl(const std::string& url, std::string& reason) {
  GlobalInit();
  UrlHandle h;
  if (!h.u) {
    reason = "out of memory";
    return false;
  }
  // With flags of 0 libcurl does not guess a scheme, so a bare host name fails here.
  if (CURLUcode rc = curl_url_set(h.u, CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
    reason = curl_url_strerror(rc);
    return false;
  }
  const std::string scheme = h.Part(CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") {
    reason = "only http and https addresses are fetched, not " + scheme;
    return false;
  }
  if (h.Part(CURLUPART_HOST).empty()) {
    reason = "no host";
    return false;
  }
  return true;
}

std::string UrlForLog(const std::string& url) {
  UrlHandle h;
  if (!h.u || curl_url_set(h.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "(unusable address)";
  // Built up from the wanted parts instead of cutting out the private ones. The port appears only
  // if the address spells it out, for example as ":8443".
  std::string out = h.Part(CURLUPART_SCHEME) + "://" + h.Part(CURLUPART_HOST);
  if (std::string port = h.Part(CURLUPART_PORT); !port.empty()) out += ":" + port;
  return out + h.Part(CURLUPART_PATH);
}

HttpGetResult HttpGet(const HttpGetRequest& request, HttpGetCancel& cancel) {
  GlobalInit();
  HttpGetResult result;
  // Everything the transfer points at outlives the handles, which are declared last.
  char errorText[CURL_ERROR_SIZE] = {};
  Sink sink{&result.body, request.maxBodyBytes};
  // libcurl keeps only a pointer to this list, so it must live until the transfer is over.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Accept: application/json"), &curl_slist_free_all);
  bool https = false;
  {
    UrlHandle h;
    https = h.u && curl_url_set(h.u, CURLUPART_URL, request.url.c_str(), 0) == CURLUE_OK &&
            h.Part(CURLUPART_SCHEME) == "https";
  }
  const double seconds =
      std::isfinite(request.timeoutSeconds) && request.timeoutSeconds > 0 ? request.timeoutSeconds : 4;
  // At least 1 ms, because libcurl reads a total time-out of 0 as no limit: 0.0004 s would
  // otherwise truncate to 0.
  const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000));

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
  if (!easy || !multi || !headers) {
    result.transportError = "cannot create a transfer";
    return result;
  }

  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // The scheme of the first address decides: a start on https may only be redirected to https.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  // Keeps libcurl from using signals for time-outs, which does not suit a process with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // Refuses an answer whose announced length is over the cap; WriteBody covers one that announces
  // none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "caboose-siege");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);

  curl_multi_add_handle(multi.get(), e);
  {
    std::lock_guard lock(cancel.mutex_);
    cancel.multi_ = multi.get();
  }
  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!finished) {
    if (cancel.IsCancelled()) {
      result.cancelled = true;
      break;
    }
    int running = 0;
    if (CURLMcode mc = curl_multi_perform(multi.get(), &running); mc != CURLM_OK) {
      result.transportError = curl_multi_strerror(mc);
      break;
    }
    int queued = 0;
    // The transfer's own result arrives only as a message, not through the return value of
    // curl_multi_perform.
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
      if (msg->msg == CURLMSG_DONE) {
        code = msg->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    // Woken at once by Cancel(); the time-out only bounds a missed wake-up.
    if (CURLMcode mc = curl_multi_poll(multi.get(), nullptr, 0, 200, nullptr); mc != CURLM_OK) {
      result.transportError = curl_multi_strerror(mc);
      break;
    }
  }
  {
    // Must come before the multi handle is destroyed on return, or a late Cancel() would wake a
    // dead handle.
    std::lock_guard lock(cancel.mutex_);
    cancel.multi_ = nullptr;
  }

  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(e, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
    result.retryAfterSeconds = static_cast<long long>(retryAfter);
  }
  if (!result.cancelled && result.transportError.empty()) {
    if (code == CURLE_FILESIZE_EXCEEDED || sink.tooLarge) {
      result.bodyTooLarge = true;
      result.transportError = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
      // The buffer holds the more detailed message when libcurl filled it; the generic text is the
      // fallback.
      result.transportError = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (!finished) {
      result.transportError = "the transfer stopped without an answer";
    }
  }
  // A partial body never reaches the caller, though status and retryAfterSeconds stay set if an
  // answer had begun.
  if (!result.transportError.empty() || result.cancelled) result.body.clear();
  curl_multi_remove_handle(multi.get(), e);
  return result;
}

}  // namespace Kestrel::RemoteConfig
