// The server's request front: the bytes of a request as the HTTP layer parses them (Boost.Beast's
// parser, with the server's header limit), then its target split and decoded. Rules: no input
// crashes either; a decoded path or parameter is never longer than what it came from; and any
// bytes, percent-encoded whole, decode back to themselves, as a path and as a parameter.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/beast/http.hpp>

#include "FuzzCheck.h"
#include "server/http/RequestTarget.h"

namespace {

std::string EncodeAll(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += '%';
    out += Digits[c >> 4];
    out += Digits[c & 15];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  boost::beast::http::request_parser<boost::beast::http::string_body> parser;
  parser.header_limit(16 * 1024);
  parser.body_limit(64 * 1024);
  boost::beast::error_code error;
  parser.put(boost::asio::buffer(bytes), error);
  if (parser.is_header_done()) {
    const std::string target(parser.get().target());
    FUZZ_CHECK(mtserver::RequestTarget::Path(target).size() <= target.size());
    for (const auto& [key, value] : mtserver::RequestTarget::Params(target)) {
      FUZZ_CHECK(key.size() + value.size() <= target.size());
    }
  }

  mtserver::RequestTarget::Params(bytes);
  FUZZ_CHECK(mtserver::RequestTarget::Decode(EncodeAll(bytes), false) == bytes);
  FUZZ_CHECK(mtserver::RequestTarget::Path("/" + EncodeAll(bytes)) == "/" + bytes);
  const auto params = mtserver::RequestTarget::Params("/p?k=" + EncodeAll(bytes));
  FUZZ_CHECK(params.size() == 1 && params.begin()->first == "k" && params.begin()->second == bytes);
  return 0;
}
