#include "server/http/HttpServer.h"

#include "server/http/ErrorReply.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/rank/RankIndexUnavailable.h"

#include <sys/socket.h>

#include <nlohmann/json.hpp>

namespace mtserver {
namespace {

// The error code of an error answer, for its log line.
std::string ErrorCodeOf(const httplib::Response& response) {
  const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
  if (body.is_object()) {
    auto code = body.find("error");
    if (code != body.end() && code->is_string()) return code->get<std::string>();
  }
  return std::string(ErrorReply::CodeOfStatus(response.status));
}

// Our request, made from httplib's (the client address is the peer's until the Gate looks).
HttpRequest FromHttplib(const httplib::Request& request) {
  HttpRequest ours;
  ours.method = request.method;
  ours.target = request.target;
  ours.path = request.path;
  ours.params.insert(request.params.begin(), request.params.end());
  for (const auto& [name, value] : request.headers) ours.headers.Add(name, value);
  ours.body = request.body;
  ours.peerAddress = request.remote_addr;
  ours.clientAddress = request.remote_addr;
  return ours;
}

// httplib's answer, made from ours.
void ToHttplib(HttpResponse& answer, httplib::Response& response) {
  response.status = answer.status;
  std::string contentType;
  for (const auto& [name, value] : answer.headers.Fields()) {
    if (HttpHeaders::SameName(name, "Content-Type")) {
      contentType = value;
    } else {
      response.set_header(name, value);
    }
  }
  if (!contentType.empty()) {
    response.set_content(std::move(answer.body), contentType);
  } else {
    response.body = std::move(answer.body);
  }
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

}  // namespace

HttpServer::HttpServer(Gate& gate, LogSink& log, const HttpSettings& settings) {
  const std::size_t threads = settings.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_tcp_nodelay(true);
  // SO_REUSEADDR only: httplib's default adds SO_REUSEPORT, with which a second server on the
  // same port would start without a word and take half the connections.
  server.set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket = sock;
  });
  server.set_keep_alive_max_count(settings.keepAliveRequests);
  server.set_keep_alive_timeout(settings.keepAliveSeconds);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  server.set_payload_max_length(settings.bodyLimit);
  // The Gate and the handlers see our own request and answer; httplib's objects stay here.
  server.set_pre_routing_handler([&gate, &log](const httplib::Request& request, httplib::Response& response) {
    // httplib would pack an answer with brotli at its slowest setting when the client accepts
    // it: about 22 ms of CPU for a 100-row page the server writes in well under one, to save a
    // few KB the game never asks to save. So every answer goes out as written.
    // Our own handlers still see the header: the browser game's files are kept packed (PlaySite).
    const std::string acceptEncoding = request.get_header_value("Accept-Encoding");
    const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    HttpRequest ours = FromHttplib(request);
    if (!acceptEncoding.empty()) ours.headers.Set("Accept-Encoding", acceptEncoding);
    HttpResponse answer;
    const bool goesOn = gate.BeforeBody(ours, answer);
    // From here on (the access log too) the request's address is the client's.
    const_cast<httplib::Request&>(request).remote_addr = ours.clientAddress;
    if (goesOn && Gate::ExpectsBody(ours.method)) return httplib::Server::HandlerResponse::Unhandled;
    if (goesOn) AnswerGuarded(gate, log, ours, answer);
    ToHttplib(answer, response);
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto afterBody = [&gate, &log](const httplib::Request& request, httplib::Response& response) {
    // The pre-routing step already set the client's address.
    HttpRequest ours = FromHttplib(request);
    HttpResponse answer;
    AnswerGuarded(gate, log, ours, answer);
    ToHttplib(answer, response);
  };
  server.Post(".*", afterBody);
  server.Put(".*", afterBody);
  server.Patch(".*", afterBody);
  server.Delete(".*", afterBody);
  // Answers httplib gives by itself (a malformed request line, a body over the limit)
  // get the same JSON shape as ours.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const int status = response.status;
    HttpResponse answer;
    ErrorReply::Send(answer, status, ErrorReply::CodeOfStatus(status),
                     status == 413 ? "the body is over the size limit" : "the request is malformed");
    ToHttplib(answer, response);
    return httplib::Server::HandlerResponse::Handled;
  }));
  if (settings.accessLog) {
    server.set_logger([&log](const httplib::Request& request, const httplib::Response& response) {
      std::string line = request.remote_addr;
      line += ' ';
      line += request.method.empty() ? "-" : request.method;
      line += ' ';
      line += request.path.empty() ? "-" : request.path;
      line += ' ';
      line += std::to_string(response.status);
      line += ' ';
      line += std::to_string(response.body.size());
      if (response.status >= 400) {
        line += " refused ";
        line += ErrorCodeOf(response);
      }
      log.Line(line);
    });
  }
}

int HttpServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  // httplib listens with a backlog of 5: 64 clients connecting at once would see dropped SYNs
  // and a second's wait for the retry. Listening again on the socket widens the queue.
  if (bound > 0 && listenSocket >= 0) ::listen(listenSocket, SOMAXCONN);
  return bound;
}

bool HttpServer::Serve() { return server.listen_after_bind(); }

void HttpServer::Stop() { server.stop(); }

}  // namespace mtserver
