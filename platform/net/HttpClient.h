#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ApplicationConfig.h"
#include "core/Subsystem.h"
#include "net/HttpOptions.h"
#include "net/HttpRequest.h"
#include "net/HttpResult.h"

namespace mt {

class MainThreadQueue;

/// Names a request, for Cancel.
using HttpRequestId = std::uint64_t;

/// The HTTP service: GET requests run on one worker thread (libcurl), never on the game
/// thread; each result comes back through the main-thread queue, so its callback runs on
/// the game thread at the start of a frame. With NetworkAnswers::NextFrame (headless runs)
/// the frame loop waits at the start of each frame for the requests made before it and
/// answers them then, in the order they were made, so the game sees every answer in the
/// frame after its request whatever the network's speed; a request that times out is
/// answered once its time limit has passed in game time. Only http and https addresses are fetched;
/// redirects are followed up to a limit; bodies are capped. Destroying the client stops the
/// worker and drops every result not yet delivered: no callback runs after that. The first
/// request waits on the worker for the config's networkReady (a server still starting).
/// Get, Cancel and pendingCount belong to the game thread.
class HttpClient : public Subsystem {
 public:
  /// A client that delivers to the current application's main-thread queue, at the time
  /// its config's networkAnswers says.
  HttpClient();
  /// A client that delivers to `queue` (which must outlive it).
  explicit HttpClient(MainThreadQueue& queue, NetworkAnswers answers = NetworkAnswers::Asynchronous);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  /// Cancels everything, joins the worker.
  ~HttpClient() override;

  /// Starts a GET of `url`; `onDone` gets the result on the game thread, later (never
  /// during this call, even for a refused address). Returns the request's id.
  HttpRequestId Get(std::string url, std::function<void(HttpResult)> onDone, HttpOptions options = {});
  /// Sends `request` (any method, its headers and body); `onDone` gets the result on the
  /// game thread, later, like Get. Returns the request's id.
  HttpRequestId Send(HttpRequest request, std::function<void(HttpResult)> onDone, HttpOptions options = {});
  /// Drops a request: its callback will not run. Unknown or finished ids are ignored.
  void Cancel(HttpRequestId id);
  /// Requests whose callback has not run yet (and that were not cancelled).
  int pendingCount() const;
  /// True when answers come in the frame after their request (NetworkAnswers::NextFrame).
  bool answersNextFrame() const;

  /// Next-frame answers: waits for the requests of earlier frames and queues the due answers.
  void BeginFrame() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace mt
