#pragma once

#include <string>
#include <string_view>

#include "server/http/HttpHeaders.h"

namespace mtserver {

/// One answer as the handlers write it: a status, header fields and a body. The transport adds
/// what belongs to the connection (Content-Length, Date, Connection, Keep-Alive).
struct HttpResponse {
  /// The status code.
  int status = 200;
  /// The header fields, Content-Type among them once SetContent has run.
  HttpHeaders headers;
  /// The body's bytes (a HEAD's answer sends only their length).
  std::string body;

  /// Sets the header `name` to `value`, replacing any field of that name.
  void SetHeader(std::string_view name, std::string value) { headers.Set(name, std::move(value)); }
  /// The first value of the header `name`, or empty.
  std::string Header(std::string_view name) const { return headers.Get(name); }
  /// Sets the body and its Content-Type.
  void SetContent(std::string content, std::string_view contentType) {
    body = std::move(content);
    headers.Set("Content-Type", std::string(contentType));
  }
};

}  // namespace mtserver
