// The version file. Rules: a value never holds ':' or a line break and never starts or ends
// with white space; a version is accepted exactly when it is one of the two non-empty values;
// and writing the two values back as a file and reading it again gives them back (unless a
// value itself holds one of the key names, which would move it to the other key).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/Log.h"
#include "shell/VersionFile.h"

namespace {

bool Clean(const std::string& value) {
  if (value.find_first_of(":\n") != std::string::npos) return false;
  if (value.empty()) return true;
  constexpr std::string_view blank = " \t\r\n\v\f";
  return blank.find(value.front()) == std::string_view::npos && blank.find(value.back()) == std::string_view::npos;
}

bool NamesAKey(const std::string& value) {
  return value.find("oldVersion") != std::string::npos || value.find("newestVersion") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mt::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  struct ClearLog {
    ~ClearLog() { mt::Log::Clear(); }
  } clearLog;
  const std::string body(reinterpret_cast<const char*>(data), size);
  const mergetide::VersionFile file = mergetide::VersionFile::Parse(body);
  FUZZ_CHECK(Clean(file.oldVersion));
  FUZZ_CHECK(Clean(file.newestVersion));
  FUZZ_CHECK(!file.Accepts(""));
  if (!file.oldVersion.empty()) FUZZ_CHECK(file.Accepts(file.oldVersion));
  if (!file.newestVersion.empty()) FUZZ_CHECK(file.Accepts(file.newestVersion));
  if (!NamesAKey(file.oldVersion) && !NamesAKey(file.newestVersion)) {
    const auto again = mergetide::VersionFile::Parse("oldVersion : " + file.oldVersion + "\r\nnewestVersion : " +
                                                     file.newestVersion + "\r\n");
    FUZZ_CHECK(again.oldVersion == file.oldVersion);
    FUZZ_CHECK(again.newestVersion == file.newestVersion);
  }
  return 0;
}
