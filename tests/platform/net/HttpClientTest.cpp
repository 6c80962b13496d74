/*
 * Runs HttpClient against a real web server inside the test process and checks results, failure
 * kinds, timeouts, cancelling and teardown. Requests are answered on other threads, but their
 * callbacks wait in the application's main thread queue until a frame runs. That is why the tests
 * keep running frames through RunUntil or Fetch instead of simply sleeping. The tests that do hold
 * frames back use this to tell an answer that has arrived from one that has been delivered.
 */
#include "net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "core/Application.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "net/HttpGet.h"

namespace mt {
namespace {

using namespace std::chrono_literals;

// A web server on 127.0.0.1 at a port the system picks, serving a few test pages.
class LocalServer {
 public:
  // Registers the pages before the server thread starts and returns once the server is running, so
  // a test can send requests right away.
  LocalServer() {
    server_.Get("/version", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("oldVersion:1.0.3\nnewestVersion:1.0.5\n", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Takes up to 100 * 20 ms = 2 s. The flag is looked at between the naps, so Stop() need not
      // wait for the whole time.
      for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(20ms);
      res.set_content("late", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/version"); });
    server_.Get("/circle", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/circle"); });
    server_.Get("/elsewhere", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/file");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 * 1024 * 1024, 'x'), "text/plain");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + " " + req.get_header_value("Authorization") + " " +
                          req.get_header_value("Content-Type") + " " + req.body,
                      "text/plain");
    });
    server_.Post("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "7");
      res.set_content(R"({"error":"rate_limited","message":"later"})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stop() is only heard once the server runs.
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LocalServer() { Stop(); }

  // May be called more than once, as happens when a test stops a server that its destructor stops
  // again: the thread is joined just the first time. The flag is set before stop() so that a /slow
  // handler still running ends soon and the join is short.
  void Stop() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() { Log::Clear(); }

  // Runs frames until `done` holds or five seconds of wall time pass.
  bool RunUntil(const std::function<bool()>& done) {
    // A steady clock, so that a change of the system time can't stretch or cut the wait.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      app.RunFrame();
      std::this_thread::sleep_for(2ms);
    }
    // Asked once more, since the last frame before the deadline may have brought the answer.
    return done();
  }

  // Fetches a URL and waits for its result.
  HttpResult Fetch(const std::string& url, HttpOptions options = {}) {
    // Empty until the callback has run, which tells "no answer yet" from a result that holds an
    // error. If none comes, the test is marked as failed and a default result is returned, so the
    // caller can go on.
    std::optional<HttpResult> result;
    client.Get(url, [&](HttpResult r) { result = std::move(r); }, options);
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); })) << url;
    return result.value_or(HttpResult{});
  }

  // Declared before app, so it is destroyed after it: the client goes away while the server still
  // runs.
  LocalServer server;
  Application app;
  HttpClient& client = app.Get<HttpClient>();
};

TEST_F(HttpClientTest, GetReturnsTheBody) {
  HttpResult result = Fetch(server.Url("/version"));
  EXPECT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "oldVersion:1.0.3\nnewestVersion:1.0.5\n");
}

TEST_F(HttpClientTest, FailuresAreSortedByKind) {
  // Started just to be given a port and stopped again, so that nothing listens at its address and
  // the connection is refused.
  LocalServer closed;
  const std::string refused = closed.Url("/version");
  closed.Stop();
  // The status expected is that of the last answer received, even when the error lies elsewhere:
  // 302 for redirects that can't be completed, 200 for a body that is too long, and 0 where no
  // answer came at all.
  const struct { std::string url; HttpError error; int status; } cases[] = {
      {refused, HttpError::NoConnection, 0},
      {server.Url("/missing"), HttpError::HttpStatus, 404},
      {server.Url("/circle"), HttpError::Other, 302},
      {server.Url("/elsewhere"), HttpError::Other, 302},
      {server.Url("/huge"), HttpError::Other, 200},
      {"ftp://127.0.0.1/version.txt", HttpError::Other, 0},
      {"not a url at all", HttpError::Other, 0},
  };
  for (const auto& c : cases) {
    HttpResult result = Fetch(c.url);
    EXPECT_EQ(result.error, c.error) << c.url << ": " << HttpErrorName(result.error) << " " << result.message;
    EXPECT_EQ(result.status, c.status) << c.url;
    EXPECT_FALSE(result.message.empty()) << c.url;
    EXPECT_LE(result.body.size(), HttpOptions{}.maxBodyBytes);
  }
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "not ftp"));
}

TEST_F(HttpClientTest, SendCarriesMethodHeadersAndBodyAndReadsRetryAfter) {
  std::optional<HttpResult> echo, busy;
  client.Send({"PUT", server.Url("/echo"), {{"Authorization", "Bearer abc"}}, R"({"name":"Mi"})"},
              [&](HttpResult r) { echo = std::move(r); });
  client.Send({"POST", server.Url("/busy"), {}, "{}"}, [&](HttpResult r) { busy = std::move(r); });
  // Both requests are under way together and may end in either order, so the wait is for the two
  // results.
  ASSERT_TRUE(RunUntil([&] { return echo && busy; }));
  EXPECT_TRUE(echo->ok()) << echo->message;
  // The request named no Content-Type, so the application/json echoed here was added by the
  // client.
  EXPECT_EQ(echo->body, R"(PUT Bearer abc application/json {"name":"Mi"})");
  // An answer without a Retry-After header reads as 0.
  EXPECT_DOUBLE_EQ(echo->retryAfterSeconds, 0);
  EXPECT_EQ(busy->error, HttpError::HttpStatus);
  EXPECT_EQ(busy->status, 429);
  EXPECT_DOUBLE_EQ(busy->retryAfterSeconds, 7);
  EXPECT_EQ(busy->body, R"({"error":"rate_limited","message":"later"})");
}

TEST_F(HttpClientTest, RedirectIsFollowed) {
  HttpResult result = Fetch(server.Url("/moved"));
  EXPECT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(result.body.substr(0, 10), "oldVersion");
}

TEST_F(HttpClientTest, SlowAnswerBeyondTheLimitTimesOut) {
  const auto started = std::chrono::steady_clock::now();
  HttpResult result = Fetch(server.Url("/slow"), {.timeoutSeconds = 0.3});
  EXPECT_EQ(result.error, HttpError::Timeout) << result.message;
  // Below the 2 s that /slow can take, so a client that waits for the full answer fails here, with
  // ample room above the 0.3 s limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
}

TEST_F(HttpClientTest, CallbackRunsOnTheGameThreadInsideAFrame) {
  bool called = false;
  std::thread::id thread;
  std::int64_t frame = -1;
  client.Get(server.Url("/version"), [&](HttpResult) {
    called = true;
    thread = std::this_thread::get_id();
    frame = Time::frameCount();
  });
  // Wait, without running frames, until the worker has handed the result over.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (app.mainThread().Pending() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_EQ(app.mainThread().Pending(), 1u);
  // The result is already queued but no frame has run: a callback called straight from the worker
  // would show here.
  EXPECT_FALSE(called);
  const std::int64_t before = Time::frameCount();
  app.RunFrame();
  EXPECT_TRUE(called);
  EXPECT_EQ(thread, std::this_thread::get_id());
  // The frame count has already moved on when the callback runs, so it sees the number of the
  // frame that delivers it.
  EXPECT_EQ(frame, before + 1);
  EXPECT_EQ(client.pendingCount(), 0);
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
  bool called = false;
  HttpRequestId slow = client.Get(server.Url("/slow"), [&](HttpResult) { called = true; });
  HttpRequestId fast = client.Get(server.Url("/version"), [&](HttpResult) { called = true; });
  // No frame has run since the requests were sent, so even if the fast answer is already here, it
  // can't have been delivered before the cancel.
  client.Cancel(slow);
  client.Cancel(fast);
  EXPECT_EQ(client.pendingCount(), 0);
  // The condition is just the clock: frames run for 300 ms, time enough for /version to answer and
  // for a callback wrongly kept to be called.
  const auto until = std::chrono::steady_clock::now() + 300ms;
  RunUntil([&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingResults) {
  bool called = false;
  client.Get(server.Url("/slow"), [&](HttpResult) { called = true; });
  client.Get(server.Url("/version"), [&](HttpResult) { called = true; });
  std::this_thread::sleep_for(100ms);  // the fast answer is posted by now
  const auto started = std::chrono::steady_clock::now();
  // The fixture's client still refers to the old object, so it must not be used after this line.
  app.Install(std::make_unique<HttpClient>());  // the old client goes
  // /slow has up to 1.9 s left to run, so this fails if the old client's destructor waits for its
  // answer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  app.RunFrames(5);
  EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, RoutineAwaitsTheAnswer) {
  struct Checker : Component {
    std::string url;
    // The answer is written here while the routine is suspended, so it is a member, which lives as
    // long as the component.
    HttpResult result;
    bool finished = false;
    Routine Check() {
      co_await HttpGet(url, result);
      finished = true;
    }
  };
  auto* checker = app.scenes().persistentScene().CreateObject("checker")->AddComponent<Checker>();
  checker->url = server.Url("/version");
  checker->StartRoutine(checker->Check());
  // No frame has run yet, so the routine must still be waiting at its co_await.
  EXPECT_FALSE(checker->finished);
  ASSERT_TRUE(RunUntil([&] { return checker->finished; }));
  EXPECT_EQ(checker->result.status, 200);
}

}  // namespace
}  // namespace mt
