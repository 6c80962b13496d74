/*
 * Reads a web build's folder into memory once, then answers requests from that map. Load stores
 * each file under its URL path with its packed forms, content type and tag. Answer looks the path
 * up, sets the caching and policy headers, and ends with a 304 when the client's tag matches, or
 * else picks brotli, gzip or the plain bytes. The request's path serves only as a map key and
 * never reaches the file system.
 */
#include "server/web/PlaySite.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "server/web/HttpCaching.h"

namespace mtserver {
namespace {

namespace fs = std::filesystem;

// The page's own policy: its files, its program's WebAssembly, and its server; nothing inline.
constexpr const char* PagePolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
    "connect-src 'self'; worker-src 'self'; manifest-src 'self'; frame-ancestors 'none'; base-uri 'none'";

// No ending in the table is the tail of another, so their order does not matter ("a.json" does not
// end with ".js"). The match is case-sensitive: "A.PNG" gets the fallback type. Answer sends
// nosniff, so a browser relies on the type given here.
std::string TypeOf(std::string_view name) {
  const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},         {".json", "application/json"},
      {".css", "text/css; charset=utf-8"},   {".otf", "font/otf"},
      {".ttf", "font/ttf"},                  {".png", "image/png"},
      {".svg", "image/svg+xml"},             {".webmanifest", "application/manifest+json"}};
  for (const auto& [ending, type] : types) {
    if (name.ends_with(ending)) return std::string(type);
  }
  return "application/octet-stream";
}

bool ReadWhole(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  // Leaves `out` untouched when the file cannot be opened, which is how a missing packed form
  // stays empty in Load.
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return static_cast<bool>(in) || in.eof();
}

// The weight a client's Accept-Encoding gives `coding` (0: not taken). "*" stands for any
// coding the header does not name.
double Weight(std::string_view header, std::string_view coding) {
  // -1 means "not in the header", which must stay apart from a stated weight of 0: "br;q=0, *"
  // refuses br although the star would take it, and gives gzip 1.
  double named = -1, any = -1;
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const std::size_t semicolon = item.find(';');
    std::string_view name = item.substr(0, semicolon);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    // A coding without a weight counts as fully taken. For "gzip;q=0.5" the text after "q=" is
    // read as 0.5, and text that is no number reads as 0.
    double q = 1;
    if (semicolon != std::string_view::npos) {
      std::string_view rest = item.substr(semicolon + 1);
      const std::size_t at = rest.find("q=");
      if (at != std::string_view::npos) q = std::atof(std::string(rest.substr(at + 2)).c_str());
    }
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the header's side is lowered, so `coding` must be passed in lower case. If a coding is
    // named twice, the last one counts.
    if (lower == coding) named = q;
    if (lower == "*") any = q;
  }
  return named >= 0 ? named : (any >= 0 ? any : 0);
}

}  // namespace

PlaySite::PlaySite(const std::string& folder) {
  if (!folder.empty()) Load(folder);
}

std::string PlaySite::DefaultFolder(const std::string& programFolder) {
  if (programFolder.empty()) return "";
  const fs::path program = programFolder;
  std::error_code ec;
  // For programs in /usr/bin this gives /usr/share/mergetide/web.
  const fs::path installed = (program.parent_path() / "share" / "mergetide" / "web").lexically_normal();
  // With `ec` passed, a path that cannot be examined counts as absent instead of throwing.
  if (fs::is_regular_file(installed / "play.html", ec)) return installed.string();
  // A build folder names its source tree (CMake writes the note beside the programs).
  std::ifstream note(program / "mergetide-source-tree.txt");
  std::string source;
  if (std::getline(note, source) && !source.empty()) {
    const fs::path site = fs::path(source) / "build" / "web" / "site";
    if (fs::is_regular_file(site / "play.html", ec)) return site.string();
  }
  return "";
}

void PlaySite::Load(const std::string& folder) {
  std::error_code ec;
  // A folder that is missing or cannot be opened yields no entries, so the map stays empty and
  // built() is false.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    // Packed files get no path of their own; they are picked up below with the plain file they
    // belong to, and one without a plain file is not served.
    if (name.ends_with(".br") || name.ends_with(".gz")) continue;
    File file;
    if (!ReadWhole(entry.path(), file.plain)) continue;
    // The packed forms are taken only when they are there whole.
    ReadWhole(entry.path().string() + ".br", file.brotli);
    ReadWhole(entry.path().string() + ".gz", file.gzip);
    file.contentType = TypeOf(name);
    file.etag = HttpCaching::ETagOf(file.plain);
    // Every file but the page and its service worker carries its content's hash in its name.
    file.immutable = name != "play.html" && name != "sw.js";
    // "play.html" becomes "/play" and "sw.js" becomes "/play/sw.js". The page has no second path,
    // so "/play/play.html" is not found.
    files[name == "play.html" ? "/play" : "/play/" + name] = std::move(file);
  }
}

void PlaySite::Answer(const HttpRequest& request, HttpResponse& response) const {
  const auto found = files.find(request.path);
  if (found == files.end()) {
    response.status = 404;
    response.SetContent(built() ? "no such file in the browser game\n"
                                : "the browser game is not built here (bash tools/build-web.sh builds it)\n",
                        "text/plain; charset=utf-8");
    return;
  }
  const File& file = found->second;
  // The headers up to the tag check are set before it, so a 304 carries the same tag and caching
  // rules as the full answer.
  response.SetHeader("ETag", file.etag);
  // The body depends on what the client accepts, so a shared cache has to keep the forms apart.
  response.SetHeader("Vary", "Accept-Encoding");
  response.SetHeader("X-Content-Type-Options", "nosniff");
  if (file.immutable) {
    // 31536000 seconds are 365 days. This holds only for names that change with their contents,
    // since a browser will not ask again within that time.
    response.SetHeader("Cache-Control", "public, max-age=31536000, immutable");
  } else {
    // The browser may keep its copy but has to check the tag before each use.
    response.SetHeader("Cache-Control", "no-cache");
  }
  if (request.path == "/play") {
    response.SetHeader("Content-Security-Policy", PagePolicy);
    response.SetHeader("Referrer-Policy", "same-origin");
  }
  // The worker sits below the page's path; this lets it look after the page too.
  if (request.path == "/play/sw.js") response.SetHeader("Service-Worker-Allowed", "/play");
  if (HttpCaching::Matches(request.Header("If-None-Match"), file.etag)) {
    response.status = 304;
    return;
  }
  response.status = 200;
  const std::string accepted = request.Header("Accept-Encoding");
  // Brotli wins whenever the client takes it at all: "gzip, br;q=0.5" still gets brotli. The
  // weights decide only whether a form is allowed, not which is preferred. The content type stays
  // that of the plain file.
  if (!file.brotli.empty() && Weight(accepted, "br") > 0) {
    response.SetHeader("Content-Encoding", "br");
    response.SetContent(file.brotli, file.contentType);
  } else if (!file.gzip.empty() && (Weight(accepted, "gzip") > 0 || Weight(accepted, "x-gzip") > 0)) {
    response.SetHeader("Content-Encoding", "gzip");
    response.SetContent(file.gzip, file.contentType);
  } else {
    response.SetContent(file.plain, file.contentType);
  }
}

}  // namespace mtserver
