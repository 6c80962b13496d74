#include "server/http/HttpConnection.h"

#include <chrono>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <nlohmann/json.hpp>

#include "server/http/ConnectionSet.h"
#include "server/http/ErrorReply.h"
#include "server/http/Gate.h"
#include "server/http/LogSink.h"
#include "server/http/RequestTarget.h"
#include "server/rank/RankIndexUnavailable.h"

namespace mtserver {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::asio::ip::tcp;

// The error code of an error answer, for its log line.
std::string ErrorCodeOf(const HttpResponse& response) {
  const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
  if (body.is_object()) {
    auto code = body.find("error");
    if (code != body.end() && code->is_string()) return code->get<std::string>();
  }
  return std::string(ErrorReply::CodeOfStatus(response.status));
}

// The Gate's answer; a handler's exception becomes a 503 (the ranks out of reach) or a 500
// with the detail in the log.
void AnswerGuarded(Gate& gate, LogSink& log, const HttpRequest& request, HttpResponse& response) {
  std::string what = "unknown";
  try {
    gate.Answer(request, response);
    return;
  } catch (const RankIndexUnavailable& error) {
    // A page that reads the ranks itself (the web pages): 503, as the API answers it.
    response = HttpResponse{};
    ErrorReply::Send(response, CoreFailure{CoreError::Unavailable, "the ranks cannot be reached; try again later",
                                           RankIndexUnavailable::RetryAfterSeconds, error.what()});
    return;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  log.Line("error " + request.method + " " + request.path + ": " + what);
  response = HttpResponse{};
  ErrorReply::Send(response, 500, "internal", "internal error");
}

bool SaysClose(const HttpResponse& response) {
  const std::string value = response.Header("Connection");
  return HttpHeaders::SameName(value, "close");
}

// No body goes with these statuses, whatever the handler wrote.
bool Bodyless(int status) { return status < 200 || status == 204 || status == 304; }

}  // namespace

HttpConnection::HttpConnection(tcp::socket socket, std::string peer, ConnectionSet& set, Gate& gate, LogSink& log,
                               const HttpSettings& settings, asio::thread_pool& workers)
    : stream(std::move(socket)),
      buffer(HeaderLimit + 64 * 1024),
      peer(std::move(peer)),
      set(set),
      gate(gate),
      log(log),
      settings(settings),
      workers(workers) {}

HttpConnection::~HttpConnection() { set.Remove(this, peer); }

void HttpConnection::Start() {
  asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
}

void HttpConnection::Interrupt() {
  asio::post(stream.get_executor(), [self = shared_from_this()] {
    self->stopping = true;
    // Waiting for bytes (idle, slow, or lingering after its last answer): gone at once.
    if (!self->busy) self->Close();
  });
}

void HttpConnection::ReadHeader() {
  if (stopping) return Close();
  busy = false;
  bodyParser.reset();
  skipParser.reset();
  reply.reset();
  headerParser.emplace();
  headerParser->header_limit(HeaderLimit);
  // A fresh connection, or one with the next request's bytes already in, has the header
  // deadline; an idle kept-alive one has the shorter keep-alive time for its next request.
  const bool idle = served > 0 && buffer.size() == 0;
  stream.expires_after(std::chrono::seconds(idle ? settings.keepAliveSeconds : settings.headerSeconds));
  http::async_read_header(stream, buffer, *headerParser,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnHeader(error); });
}

void HttpConnection::OnHeader(beast::error_code error) {
  if (stopping || error == http::error::end_of_stream || error == beast::error::timeout ||
      error == asio::error::operation_aborted || error == asio::error::connection_reset || error == asio::error::eof) {
    return Close();
  }
  busy = true;
  request = HttpRequest{};
  answer = HttpResponse{};
  request.peerAddress = peer;
  request.clientAddress = peer;
  if (error) {
    // A malformed request: it is answered, and the connection, out of step, closes.
    request.method = "-";
    request.path = "-";
    keepAlive = false;
    version = 11;
    if (error == http::error::header_limit) return Refuse(431, "the request's header is too large");
    return Refuse(400, "the request is malformed");
  }
  const auto& header = headerParser->get();
  version = header.version();
  wantsKeepAlive = header.keep_alive();
  request.method = std::string(header.method_string());
  request.target = std::string(header.target());
  request.path = RequestTarget::Path(request.target);
  request.params = RequestTarget::Params(request.target);
  for (const auto& field : header) request.headers.Add(std::string(field.name_string()), std::string(field.value()));
  keepAlive = wantsKeepAlive;
  if (!gate.BeforeBody(request, answer)) {
    keepAlive = keepAlive && !SaysClose(answer);
    return Write();
  }
  if (!Gate::ExpectsBody(request.method)) return Answer();
  const std::uint64_t length = headerParser->content_length().value_or(0);
  if (length > settings.bodyLimit) {
    ErrorReply::Send(answer, 413, "payload_too_large", "the body is over the size limit");
    if (length <= SkipLimit) return SkipBody();
    keepAlive = false;
    return Write();
  }
  ReadBody();
}

void HttpConnection::ReadBody() {
  bodyParser.emplace(std::move(*headerParser));
  headerParser.reset();
  bodyParser->body_limit(settings.bodyLimit);
  stream.expires_after(std::chrono::seconds(settings.bodySeconds));
  const auto read = [self = shared_from_this()] {
    http::async_read(self->stream, self->buffer, *self->bodyParser,
                     [self](beast::error_code error, std::size_t) { self->OnBody(error); });
  };
  if (!HttpHeaders::SameName(request.Header("Expect"), "100-continue")) return read();
  // The client waits for a word before it sends the body.
  goAhead.emplace(http::status::continue_, version);
  http::async_write(stream, *goAhead, [self = shared_from_this(), read](beast::error_code error, std::size_t) {
    self->goAhead.reset();
    if (error) return self->Close();
    read();
  });
}

void HttpConnection::OnBody(beast::error_code error) {
  if (error) return Close();  // cut short or too slow: nothing was answered, nothing is
  request.body = std::move(bodyParser->get().body());
  Answer();
}

void HttpConnection::SkipBody() {
  if (!skipParser) {
    skipParser.emplace(std::move(*headerParser));
    headerParser.reset();
    skipParser->body_limit(SkipLimit);
    skipped = std::make_unique<std::array<char, 4096>>();
    stream.expires_after(std::chrono::seconds(settings.bodySeconds));
  }
  skipParser->get().body().data = skipped->data();
  skipParser->get().body().size = skipped->size();
  http::async_read(stream, buffer, *skipParser,
                   [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnSkipped(error); });
}

void HttpConnection::OnSkipped(beast::error_code error) {
  if (error == http::error::need_buffer) return SkipBody();
  if (error) return Close();
  skipped.reset();
  Write();
}

void HttpConnection::Answer() {
  if (!gate.MayWait(request)) {
    AnswerGuarded(gate, log, request, answer);
    return Answered();
  }
  // On a worker; the loop stays running while the answer is made (the tracked executor), and
  // the connection's own work resumes on its loop.
  auto loop = asio::prefer(stream.get_executor(), asio::execution::outstanding_work.tracked);
  asio::post(workers, [self = shared_from_this(), loop] {
    AnswerGuarded(self->gate, self->log, self->request, self->answer);
    asio::post(loop, [self] { self->Answered(); });
  });
}

void HttpConnection::Answered() {
  keepAlive = keepAlive && !SaysClose(answer);
  Write();
}

void HttpConnection::Refuse(int status, std::string_view message) {
  ErrorReply::Send(answer, status, ErrorReply::CodeOfStatus(status), message);
  keepAlive = false;
  Write();
}

void HttpConnection::Write() {
  busy = true;
  reply.emplace();
  reply->version(version == 10 ? 10 : 11);
  reply->result(static_cast<unsigned>(answer.status));
  for (const auto& [name, value] : answer.headers.Fields()) {
    if (HttpHeaders::SameName(name, "Connection")) continue;  // the connection's own, below
    reply->insert(name, value);
  }
  // The line is written as the answer goes out (a HEAD's size is the length it announces).
  sentBytes = Bodyless(answer.status) ? 0 : answer.body.size();
  if (settings.accessLog) LogLine();
  if (request.method == "HEAD" && !Bodyless(answer.status)) {
    reply->content_length(answer.body.size());  // the length a GET would have, no bytes
  } else if (!Bodyless(answer.status)) {
    reply->body() = std::move(answer.body);
    reply->content_length(reply->body().size());
  }
  keepAlive = keepAlive && !stopping;
  reply->keep_alive(keepAlive);
  stream.expires_after(std::chrono::seconds(settings.writeSeconds));
  http::async_write(stream, *reply,
                    [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnWritten(error); });
}

void HttpConnection::OnWritten(beast::error_code error) {
  busy = false;
  if (error) return Close();
  ++served;
  if (!keepAlive || stopping) return Linger();
  ReadHeader();
}

void HttpConnection::Linger() {
  // Closing with the client's bytes still unread would reset the connection and could lose
  // the answer just written: the sending side closes first, and what the client still sends
  // is read and dropped for a moment.
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  if (stopping) return Close();
  if (!lingering) {
    lingering = true;
    if (!skipped) skipped = std::make_unique<std::array<char, 4096>>();
    stream.expires_after(std::chrono::seconds(1));
  }
  stream.async_read_some(asio::buffer(*skipped), [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error) return self->Close();
    self->Linger();
  });
}

void HttpConnection::Close() {
  beast::error_code ignored;
  stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream.close();
}

void HttpConnection::LogLine() const {
  std::string line = request.clientAddress.empty() ? peer : request.clientAddress;
  line += ' ';
  line += request.method.empty() ? "-" : request.method;
  line += ' ';
  line += request.path.empty() ? "-" : request.path;
  line += ' ';
  line += std::to_string(answer.status);
  line += ' ';
  line += std::to_string(sentBytes);
  if (answer.status >= 400) {
    line += " refused ";
    line += ErrorCodeOf(answer);
  }
  log.Line(line);
}

}  // namespace mtserver
