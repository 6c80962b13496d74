// The HTTP service in the browser: the page's fetch (emscripten's fetch API) in place of
// libcurl's worker. Answers arrive on the game thread between frames and are handed over
// as on the desktop: at once, or (NetworkAnswers::NextFrame) at the start of the frame
// after the request, the frame loop giving the browser its thread until they are in.
#include "net/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/MainThreadQueue.h"
#include "core/Time.h"

namespace mt {
namespace {

double TimeoutOf(const HttpOptions& options) { return options.timeoutSeconds > 0 ? options.timeoutSeconds : 10.0; }

// The scheme of a URL in lower case ("" when it has none).
std::string SchemeOf(const std::string& url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

// Seconds from a Retry-After header among the answer's headers (0 when none).
double RetryAfterOf(emscripten_fetch_t* fetch) {
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return 0;
  std::string headers(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
  std::string lower = headers;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::size_t at = lower.find("retry-after:");
  if (at == std::string::npos) return 0;
  return std::max(0.0, std::atof(headers.c_str() + at + std::strlen("retry-after:")));
}

}  // namespace

struct HttpClient::Impl {
  // A request whose callback is still due (game thread only).
  struct Live {
    std::function<void(HttpResult)> onDone;
    std::int64_t frame = 0;  // the frame it was made in
    double madeAt = 0;       // unscaled game time then
    double timeout = 10;
    std::chrono::steady_clock::time_point startedAt;
    std::size_t cap = 0;
    emscripten_fetch_t* fetch = nullptr;
    // What the fetch's own header list points into, kept while it runs.
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
    std::string method;
    std::string body;
  };

  MainThreadQueue* queue = nullptr;
  bool nextFrame = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::unordered_map<HttpRequestId, Live> live;
  std::map<HttpRequestId, HttpResult> arrived;  // next-frame answers, kept for HandOver
  HttpRequestId lastId = 0;

  // What a fetch's callbacks get: the client while it lives, and the request.
  struct FetchContext {
    std::weak_ptr<bool> alive;
    Impl* impl;
    HttpRequestId id;
  };

  Impl(MainThreadQueue* queue_, bool nextFrame_) : queue(queue_), nextFrame(nextFrame_) {}

  // Fetches still running end by themselves; their answers find no client and are dropped.
  ~Impl() { *alive = false; }

  static void FetchEnded(emscripten_fetch_t* fetch, bool succeeded) {
    auto* context = static_cast<FetchContext*>(fetch->userData);
    if (auto token = context->alive.lock(); token && *token) {
      context->impl->Finished(context->id, fetch, succeeded);
    } else {
      emscripten_fetch_close(fetch);
    }
    delete context;
  }

  void Deliver(HttpRequestId id, HttpResult result) {
    if (nextFrame) {
      arrived[id] = std::move(result);
      return;
    }
    Post(id, std::move(result));
  }

  void Post(HttpRequestId id, HttpResult result) {
    if (!queue) return;
    std::weak_ptr<bool> token = alive;
    queue->Post([this, token, id, result = std::move(result)]() mutable {
      auto held = token.lock();
      if (!held || !*held) return;
      auto it = live.find(id);
      if (it == live.end()) return;
      auto onDone = std::move(it->second.onDone);
      live.erase(it);
      if (onDone) onDone(std::move(result));
    });
  }

  // The fetch of `id` ended (any of its callbacks): its result, then the fetch closed.
  void Finished(HttpRequestId id, emscripten_fetch_t* fetch, bool succeeded) {
    auto it = live.find(id);
    if (it == live.end()) {
      emscripten_fetch_close(fetch);
      return;
    }
    Live& request = it->second;
    HttpResult result;
    result.status = fetch->status;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - request.startedAt).count();
    if (fetch->status == 0) {
      if (seconds + 0.05 >= request.timeout) {
        result.error = HttpError::Timeout;
        result.message = "timed out after " + std::to_string(request.timeout) + " s";
      } else {
        result.error = HttpError::NoConnection;
        result.message = std::string("no connection: ") + (fetch->statusText[0] ? fetch->statusText : "the request failed");
      }
    } else if (fetch->numBytes > request.cap) {
      result.error = HttpError::Other;
      result.message = "the answer is larger than " + std::to_string(request.cap) + " bytes";
    } else {
      result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      result.retryAfterSeconds = RetryAfterOf(fetch);
      if (!succeeded || fetch->status < 200 || fetch->status > 299) {
        result.error = HttpError::HttpStatus;
        result.message = "the server answered with status " + std::to_string(fetch->status);
      }
    }
    request.fetch = nullptr;
    emscripten_fetch_close(fetch);
    Deliver(id, std::move(result));
  }

  // True while a request made before this frame has no answer yet.
  bool Waiting() const {
    const std::int64_t frame = Time::frameCount();
    for (const auto& [id, request] : live) {
      if (request.frame < frame && arrived.count(id) == 0) return true;
    }
    return false;
  }

  // Next-frame answers: the browser gets its thread until every request of an earlier
  // frame is answered, then the due answers are queued in the order of the requests.
  void HandOver() {
    while (Waiting()) emscripten_sleep(1);
    const std::int64_t frame = Time::frameCount();
    std::vector<HttpRequestId> waiting;
    for (const auto& [id, request] : live) {
      if (request.frame < frame) waiting.push_back(id);
    }
    std::sort(waiting.begin(), waiting.end());
    for (HttpRequestId id : waiting) {
      const Live& request = live.at(id);
      HttpResult& result = arrived[id];
      // A time-out is answered once its limit has passed in game time, as it would be live.
      if (result.error == HttpError::Timeout && Time::unscaledTime() + 1e-9 < request.madeAt + request.timeout) {
        continue;
      }
      Post(id, std::move(result));
      arrived.erase(id);
    }
    std::erase_if(arrived, [this](const auto& entry) { return live.count(entry.first) == 0; });
  }

  HttpRequestId Start(HttpRequest request, std::function<void(HttpResult)> onDone, const HttpOptions& options) {
    const HttpRequestId id = ++lastId;
    Live& entry = live[id];
    entry.onDone = std::move(onDone);
    entry.frame = Time::frameCount();
    entry.madeAt = Time::unscaledTime();
    entry.timeout = TimeoutOf(options);
    entry.startedAt = std::chrono::steady_clock::now();
    entry.cap = options.maxBodyBytes;

    const std::string scheme = SchemeOf(request.url);
    if (scheme != "http" && scheme != "https") {
      std::string why = scheme.empty() ? "the address cannot be read"
                                       : "only http and https addresses are fetched, not " + scheme;
      Log::Warning("HttpClient: request refused: " + why);
      Deliver(id, HttpResult{0, "", HttpError::Other, why});
      return id;
    }
    entry.method = request.method;
    entry.body = std::move(request.body);
    if (!entry.body.empty() && !request.contentType.empty()) {
      entry.headerText.push_back("Content-Type");
      entry.headerText.push_back(request.contentType);
    }
    for (auto& [name, value] : request.headers) {
      entry.headerText.push_back(name);
      entry.headerText.push_back(value);
    }
    for (const std::string& text : entry.headerText) entry.headerList.push_back(text.c_str());
    entry.headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, entry.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(entry.timeout * 1000);
    attr.requestHeaders = entry.headerList.data();
    if (entry.method == "POST" || entry.method == "PUT" || !entry.body.empty()) {
      attr.requestData = entry.body.data();
      attr.requestDataSize = entry.body.size();
    }
    // The callbacks find the client (if it is still there) and the request through this.
    attr.userData = new FetchContext{alive, this, id};
    attr.onsuccess = [](emscripten_fetch_t* fetch) { FetchEnded(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { FetchEnded(fetch, false); };
    entry.fetch = emscripten_fetch(&attr, request.url.c_str());
    return id;
  }
};

HttpClient::HttpClient() {
  MainThreadQueue* queue = nullptr;
  bool nextFrame = false;
  if (Application::HasCurrent()) {
    queue = &Application::Current().mainThread();
    nextFrame = Application::Current().config().networkAnswers == NetworkAnswers::NextFrame;
  } else {
    Log::Error("HttpClient made without an application: its results are dropped");
  }
  impl_ = std::make_unique<Impl>(queue, nextFrame);
}

HttpClient::HttpClient(MainThreadQueue& queue, NetworkAnswers answers)
    : impl_(std::make_unique<Impl>(&queue, answers == NetworkAnswers::NextFrame)) {}

HttpClient::~HttpClient() = default;

void HttpClient::BeginFrame() {
  if (impl_->nextFrame) impl_->HandOver();
}

bool HttpClient::answersNextFrame() const { return impl_->nextFrame; }

HttpRequestId HttpClient::Get(std::string url, std::function<void(HttpResult)> onDone, HttpOptions options) {
  HttpRequest request;
  request.url = std::move(url);
  return impl_->Start(std::move(request), std::move(onDone), options);
}

HttpRequestId HttpClient::Send(HttpRequest request, std::function<void(HttpResult)> onDone, HttpOptions options) {
  return impl_->Start(std::move(request), std::move(onDone), options);
}

void HttpClient::Cancel(HttpRequestId id) {
  auto it = impl_->live.find(id);
  if (it == impl_->live.end()) return;
  // The fetch is left to end by itself; its answer finds no request and is dropped.
  impl_->live.erase(it);
  impl_->arrived.erase(id);
}

int HttpClient::pendingCount() const { return static_cast<int>(impl_->live.size()); }

}  // namespace mt
