#include "net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Time.h"

namespace mt {
namespace {

// What the worker gets of a request; the callback stays on the game thread.
struct Request {
  HttpRequestId id = 0;
  std::string url;
  HttpOptions options;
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

// Extra real seconds a next-frame wait allows beyond a request's own time limit, in case the
// transfer does not end on time; after that the request is answered as timed out.
constexpr double kWaitGraceSeconds = 2.0;

double TimeoutOf(const HttpOptions& options) { return options.timeoutSeconds > 0 ? options.timeoutSeconds : 10.0; }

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
      result.message = "timed out after " + std::to_string(TimeoutOf(transfer.request.options)) + " s";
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
  // A request whose callback is still due (game thread only).
  struct Live {
    std::function<void(HttpResult)> onDone;
    std::int64_t frame = 0;  // the frame it was made in
    double madeAt = 0;       // unscaled game time then
    double timeout = 10;     // its time limit in seconds
  };

  MainThreadQueue* queue = nullptr;
  bool nextFrame = false;
  // Waited for on the worker before the first request starts (ApplicationConfig::networkReady);
  // `readyDone` (under `mutex`) tells the next-frame wait when it has returned.
  std::function<void()> ready;
  bool readyDone = true;
  // Results posted to the game thread check this token; it dies with the client.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::unordered_map<HttpRequestId, Live> live;
  HttpRequestId lastId = 0;

  std::mutex mutex;
  std::deque<Request> incoming;
  std::vector<HttpRequestId> cancelled;
  bool stopping = false;
  // Next-frame answers: finished requests by id, kept for the frame loop, and a signal per arrival.
  std::map<HttpRequestId, HttpResult> arrived;
  std::condition_variable arrival;

  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
  std::thread worker;

  Impl(MainThreadQueue* queue_, bool nextFrame_, std::function<void()> ready_ = {})
      : queue(queue_), nextFrame(nextFrame_), ready(std::move(ready_)), readyDone(!ready) {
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

  // Hands a result towards the game thread. Any thread. Asynchronous answers go to the
  // main-thread queue at once; next-frame answers wait for HandOver.
  void Deliver(HttpRequestId id, HttpResult result) {
    if (nextFrame) {
      {
        std::lock_guard lock(mutex);
        arrived[id] = std::move(result);
      }
      arrival.notify_all();
      return;
    }
    Post(id, std::move(result));
  }

  // Queues the callback of `id` for the game thread; skipped there if the client is gone or
  // the request was cancelled meanwhile.
  void Post(HttpRequestId id, HttpResult result) {
    if (!queue) return;
    std::weak_ptr<bool> token = alive;
    queue->Post([this, token, id, result = std::move(result)]() mutable {
      if (!token.lock()) return;
      auto it = live.find(id);
      if (it == live.end()) return;
      auto onDone = std::move(it->second.onDone);
      live.erase(it);
      if (onDone) onDone(std::move(result));
    });
  }

  // Next-frame answers, at the start of a frame (game thread): waits for every request made
  // in an earlier frame, then queues the answers that are due, in the order of the requests.
  void HandOver() {
    const std::int64_t frame = Time::frameCount();
    std::vector<std::pair<HttpRequestId, const Live*>> waiting;
    for (const auto& [id, request] : live) {
      if (request.frame < frame) waiting.emplace_back(id, &request);
    }
    std::sort(waiting.begin(), waiting.end());
    std::vector<std::pair<HttpRequestId, HttpResult>> due;
    std::unique_lock lock(mutex);
    // A server still starting holds every request back (for a bounded time): the time limits
    // below count from when it answers.
    if (!waiting.empty()) arrival.wait(lock, [this] { return readyDone || stopping; });
    for (const auto& [id, request] : waiting) {
      const HttpRequestId wanted = id;
      const auto limit = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(request->timeout + kWaitGraceSeconds));
      if (!arrival.wait_until(lock, limit, [&] { return arrived.count(wanted) > 0; })) {
        // The transfer outlived its own limit: answer it as timed out and stop it.
        cancelled.push_back(id);
        curl_multi_wakeup(multi);
        arrived[id] = HttpResult{0, "", HttpError::Timeout,
                                 "timed out after " + std::to_string(request->timeout) + " s"};
      }
      // A time-out is answered once its limit has passed in game time, as it would be live.
      HttpResult& result = arrived[id];
      if (result.error == HttpError::Timeout && Time::unscaledTime() + 1e-9 < request->madeAt + request->timeout) {
        continue;
      }
      due.emplace_back(id, std::move(result));
      arrived.erase(id);
    }
    // Answers of cancelled requests are dropped.
    std::erase_if(arrived, [this](const auto& entry) { return live.count(entry.first) == 0; });
    lock.unlock();
    for (auto& [id, result] : due) Post(id, std::move(result));
  }

  void Start(Request request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->cap = request.options.maxBodyBytes;
    const auto timeoutMs = static_cast<long>(TimeoutOf(request.options) * 1000);
    CURL* easy = curl_easy_init();
    if (!easy) {
      Deliver(request.id, HttpResult{0, "", HttpError::Other, "could not start a request"});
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
      if (!starting.empty() && ready) {
        ready();
        ready = nullptr;
        {
          std::lock_guard lock(mutex);
          readyDone = true;
        }
        arrival.notify_all();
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
        Deliver(it->second->request.id, std::move(result));
        Drop(easy);
      }
      curl_multi_poll(multi, nullptr, 0, 500, nullptr);
    }
  }
};

HttpClient::HttpClient() {
  MainThreadQueue* queue = nullptr;
  bool nextFrame = false;
  std::function<void()> ready;
  if (Application::HasCurrent()) {
    queue = &Application::Current().mainThread();
    nextFrame = Application::Current().config().networkAnswers == NetworkAnswers::NextFrame;
    ready = Application::Current().config().networkReady;
  } else {
    Log::Error("HttpClient made without an application: its results are dropped");
  }
  impl_ = std::make_unique<Impl>(queue, nextFrame, std::move(ready));
}

HttpClient::HttpClient(MainThreadQueue& queue, NetworkAnswers answers)
    : impl_(std::make_unique<Impl>(&queue, answers == NetworkAnswers::NextFrame)) {}

HttpClient::~HttpClient() = default;

void HttpClient::BeginFrame() {
  if (impl_->nextFrame) impl_->HandOver();
}

bool HttpClient::answersNextFrame() const { return impl_->nextFrame; }

HttpRequestId HttpClient::Get(std::string url, std::function<void(HttpResult)> onDone, HttpOptions options) {
  const HttpRequestId id = ++impl_->lastId;
  impl_->live[id] = Impl::Live{std::move(onDone), Time::frameCount(), Time::unscaledTime(), TimeoutOf(options)};
  Request request{id, std::move(url), options};

  // Only the web's own schemes: a refusal still arrives later, like any other answer.
  const std::string scheme = SchemeOf(request.url);
  if (scheme != "http" && scheme != "https") {
    std::string why = scheme.empty() ? "the address cannot be read"
                                     : "only http and https addresses are fetched, not " + scheme;
    Log::Warning("HttpClient: request refused: " + why);
    impl_->Deliver(id, HttpResult{0, "", HttpError::Other, why});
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
  impl_->live[id] = Impl::Live{std::move(onDone), Time::frameCount(), Time::unscaledTime(), TimeoutOf(options)};
  Request queued{id, std::move(request.url), options};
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
