#include "net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"

namespace mt {
namespace {

struct Request {
  HttpRequestId id = 0;
  std::string url;
  HttpOptions options;
  std::function<void(HttpResult)> onDone;
  // Set only for requests made with Send: method, headers and body.
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers = {};
  std::string body = {};
  std::string contentType = {};
};

// One request in flight on the worker.
struct Transfer {
  Request request;
  CURL* easy = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool tooLarge = false;
  curl_slist* headerList = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme of a well-formed URL in lower case, or "" when it cannot be parsed.
std::string SchemeOf(const std::string& url) {
  std::string scheme;
  CURLU* parsed = curl_url();
  if (!parsed) return scheme;
  char* part = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
    scheme = part;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  curl_free(part);
  curl_url_cleanup(parsed);
  return scheme;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.cap) {
    transfer.tooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

HttpResult ResultOf(Transfer& transfer, CURLcode code) {
  HttpResult result;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int>(status);
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(transfer.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
    result.retryAfterSeconds = static_cast<double>(retryAfter);
  }
  const std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OK:
      result.body = std::move(transfer.body);
      if (status < 200 || status > 299) {
        result.error = HttpError::HttpStatus;
        result.message = "the server answered with status " + std::to_string(status);
      }
      return result;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      result.error = HttpError::NoConnection;
      result.message = "no connection: " + detail;
      return result;
    case CURLE_OPERATION_TIMEDOUT:
      result.error = HttpError::Timeout;
      result.message = "timed out after " + std::to_string(transfer.request.options.timeoutSeconds) + " s";
      return result;
    default:
      result.error = HttpError::Other;
      result.message = transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED
                           ? "the answer is larger than " + std::to_string(transfer.cap) + " bytes"
                           : detail;
      return result;
  }
}

}  // namespace

struct HttpClient::Impl {
  MainThreadQueue* queue = nullptr;
  // Results posted to the game thread check this token; it dies with the client.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  // Requests whose callback is still due; game thread only.
  std::unordered_set<HttpRequestId> live;
  HttpRequestId lastId = 0;

  std::mutex mutex;
  std::deque<Request> incoming;
  std::vector<HttpRequestId> cancelled;
  bool stopping = false;

  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
  std::thread worker;

  explicit Impl(MainThreadQueue* queue_) : queue(queue_) {
    InitCurlOnce();
    multi = curl_multi_init();
    worker = std::thread([this] { Run(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    for (auto& [easy, transfer] : transfers) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      curl_slist_free_all(transfer->headerList);
    }
    transfers.clear();
    curl_multi_cleanup(multi);
  }

  // Hands a result to the game thread; dropped there if the client is gone by then.
  // Any thread. The callback is skipped when the request was cancelled meanwhile.
  void Deliver(Request& request, HttpResult result) {
    if (!queue) return;
    std::weak_ptr<bool> token = alive;
    queue->Post([this, token, id = request.id, onDone = std::move(request.onDone),
                 result = std::move(result)]() mutable {
      if (!token.lock() || live.erase(id) == 0) return;
      if (onDone) onDone(std::move(result));
    });
  }

  void Start(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->cap = request.options.maxBodyBytes;
    const double timeout = request.options.timeoutSeconds > 0 ? request.options.timeoutSeconds : 10.0;
    const auto timeoutMs = static_cast<long>(timeout * 1000);
    CURL* easy = curl_easy_init();
    if (!easy) {
      Deliver(request, HttpResult{0, "", HttpError::Other, "could not start a request"});
      return;
    }
    transfer->request = std::move(request);
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(transfer->request.options.maxRedirects, 0)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mergetide");
    SetMethodHeadersAndBody(*transfer);
    curl_multi_add_handle(multi, easy);
    transfers[easy] = std::move(transfer);
  }

  // What Send adds to a plain GET: another method, request headers, a body.
  static void SetMethodHeadersAndBody(Transfer& transfer) {
    Request& request = transfer.request;
    CURL* easy = transfer.easy;
    if (request.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      if (request.method == "POST" || request.method == "PUT" || !request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
      }
    }
    if (!request.body.empty() && !request.contentType.empty()) {
      transfer.headerList = curl_slist_append(transfer.headerList, ("Content-Type: " + request.contentType).c_str());
    }
    for (const auto& [name, value] : request.headers) {
      transfer.headerList = curl_slist_append(transfer.headerList, (name + ": " + value).c_str());
    }
    if (transfer.headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
  }

  void Drop(CURL* easy) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (auto it = transfers.find(easy); it != transfers.end()) curl_slist_free_all(it->second->headerList);
    transfers.erase(easy);
  }

  void Run() {
    for (;;) {
      // Take new work and cancellations.
      std::deque<Request> starting;
      std::vector<HttpRequestId> cancelling;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        starting.swap(incoming);
        cancelling.swap(cancelled);
      }
      for (auto& request : starting) Start(std::move(request));
      for (HttpRequestId id : cancelling) {
        for (auto& [easy, transfer] : transfers) {
          if (transfer->request.id != id) continue;
          Drop(easy);
          break;
        }
      }

      // Move the transfers on and hand over the finished ones.
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        auto it = transfers.find(easy);
        if (it == transfers.end()) continue;
        HttpResult result = ResultOf(*it->second, message->data.result);
        Deliver(it->second->request, std::move(result));
        Drop(easy);
      }
      curl_multi_poll(multi, nullptr, 0, 500, nullptr);
    }
  }
};

HttpClient::HttpClient() {
  MainThreadQueue* queue = nullptr;
  if (Application::HasCurrent()) {
    queue = &Application::Current().mainThread();
  } else {
    Log::Error("HttpClient made without an application: its results are dropped");
  }
  impl_ = std::make_unique<Impl>(queue);
}

HttpClient::HttpClient(MainThreadQueue& queue) : impl_(std::make_unique<Impl>(&queue)) {}

HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Get(std::string url, std::function<void(HttpResult)> onDone, HttpOptions options) {
  const HttpRequestId id = ++impl_->lastId;
  impl_->live.insert(id);
  Request request{id, std::move(url), options, std::move(onDone)};

  // Only the web's own schemes: a refusal still arrives later, like any other answer.
  const std::string scheme = SchemeOf(request.url);
  if (scheme != "http" && scheme != "https") {
    std::string why = scheme.empty() ? "the address cannot be read"
                                     : "only http and https addresses are fetched, not " + scheme;
    Log::Warning("HttpClient: request refused: " + why);
    impl_->Deliver(request, HttpResult{0, "", HttpError::Other, why});
    return id;
  }
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::move(request));
  }
  curl_multi_wakeup(impl_->multi);
  return id;
}

HttpRequestId HttpClient::Send(HttpRequest request, std::function<void(HttpResult)> onDone, HttpOptions options) {
  // Only the web's own schemes, like Get; the refusal arrives later too.
  const std::string scheme = SchemeOf(request.url);
  if (scheme != "http" && scheme != "https") return Get(std::move(request.url), std::move(onDone), options);
  const HttpRequestId id = ++impl_->lastId;
  impl_->live.insert(id);
  Request queued{id, std::move(request.url), options, std::move(onDone)};
  queued.method = std::move(request.method);
  queued.headers = std::move(request.headers);
  queued.body = std::move(request.body);
  queued.contentType = std::move(request.contentType);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::move(queued));
  }
  curl_multi_wakeup(impl_->multi);
  return id;
}

void HttpClient::Cancel(HttpRequestId id) {
  if (impl_->live.erase(id) == 0) return;
  // The worker stops the transfer if it still runs; a result already posted is skipped.
  {
    std::lock_guard lock(impl_->mutex);
    impl_->cancelled.push_back(id);
  }
  curl_multi_wakeup(impl_->multi);
}

int HttpClient::pendingCount() const { return static_cast<int>(impl_->live.size()); }

}  // namespace mt
