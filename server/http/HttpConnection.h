#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/http/HttpSettings.h"

namespace mtserver {

class ConnectionSet;
class Gate;
class LogSink;

/// One client connection, served on its own strand: it reads a request's header (within the
/// header deadline), lets the Gate look at it, reads its body, has the Gate answer it on one of
/// the worker threads (a handler may wait for the disk or a long poll; the loop does not), writes
/// the answer, and reads the next request, so pipelined requests are answered one at a time
/// in order. Between requests it holds no thread, only its socket, a small buffer and a timer.
/// It owns itself (each pending operation holds it) and leaves its ConnectionSet when it ends.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  /// The largest request header (request line and fields), in bytes.
  static constexpr std::size_t HeaderLimit = 16 * 1024;
  /// A body over the limit but at most this long is read and dropped, so its 413 reaches the
  /// client and the connection stays usable; a longer one gets its 413 and the connection closes.
  static constexpr std::size_t SkipLimit = 4 * 1024 * 1024;

  /// A connection on `socket` from `peer`, admitted to `set`, whose requests pass `gate`.
  HttpConnection(boost::asio::ip::tcp::socket socket, std::string peer, ConnectionSet& set, Gate& gate, LogSink& log,
                 const HttpSettings& settings, boost::asio::thread_pool& workers);
  /// Leaves the set.
  ~HttpConnection();

  /// Starts reading the first request.
  void Start();
  /// The server stops: closes the connection at once when it waits for a request, or once
  /// the answer under way is written. Any thread.
  void Interrupt();

 private:
  void ReadHeader();
  void OnHeader(boost::beast::error_code error);
  void ReadBody();
  void OnBody(boost::beast::error_code error);
  void SkipBody();
  void OnSkipped(boost::beast::error_code error);
  void Answer();
  void Answered();
  void Refuse(int status, std::string_view message);
  void Write();
  void OnWritten(boost::beast::error_code error);
  void Linger();
  void Close();
  void LogLine() const;

  boost::beast::tcp_stream stream;
  boost::beast::flat_buffer buffer;
  std::string peer;
  ConnectionSet& set;
  Gate& gate;
  LogSink& log;
  const HttpSettings& settings;
  boost::asio::thread_pool& workers;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> headerParser;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> bodyParser;
  std::optional<boost::beast::http::request_parser<boost::beast::http::buffer_body>> skipParser;
  std::optional<boost::beast::http::response<boost::beast::http::empty_body>> goAhead;  // 100 Continue
  std::optional<boost::beast::http::response<boost::beast::http::string_body>> reply;
  std::unique_ptr<std::array<char, 4096>> skipped;
  HttpRequest request;
  HttpResponse answer;
  unsigned version = 11;
  bool wantsKeepAlive = false;
  bool keepAlive = false;
  bool busy = false;      // a request is being answered or its answer written
  bool stopping = false;  // the server stops: no request after the one under way
  bool lingering = false;  // the last answer is out; the client's last bytes are being dropped
  std::size_t served = 0;
  std::size_t sentBytes = 0;
};

}  // namespace mtserver
