// The replay file parser. Rules: anything Decode accepts is in range (screen, safe area,
// steps, pointer, clock all finite and bounded, a lead-in inside the frames); encoding what
// was read and reading that again gives the same replay, and encoding that gives the same bytes.
// The input is tried twice: as a whole file, and as the inflated body of a file wrapped
// around it (deflated, with a good checksum), so the fuzzer reaches the frame parser.
// Built by the fuzz build as `replay` (tools/fuzz.sh SECONDS replay).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <zlib.h>

#include "FuzzCheck.h"
#include "app/replay/ReplayCodec.h"
#include "app/replay/ReplayWriter.h"


namespace {

// A whole file around `body`: the head, the deflated body and a checksum that matches.
std::string Wrapped(const std::string& body) {
  uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
            static_cast<uLong>(body.size()), 1);
  packed.resize(packedSize);
  mergetide::ReplayWriter out;
  out.bytes().append("MTRP");
  out.Byte(1);
  out.String("fuzz");
  out.Varint(body.size());
  out.Varint(packed.size());
  out.bytes().append(packed);
  const std::string& head = out.bytes();
  out.U32(static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()))));
  return std::move(out.bytes());
}

void Check(const std::string& bytes) {
  mergetide::Replay replay;
  std::string problem;
  if (!mergetide::ReplayCodec::Decode(bytes, replay, problem)) {
    FUZZ_CHECK(!problem.empty());
    return;
  }
  FUZZ_CHECK(replay.width >= 1 && replay.width <= 8192 && replay.height >= 1 && replay.height <= 8192);
  FUZZ_CHECK(std::isfinite(replay.safeArea.width) && replay.safeArea.width > 0 && replay.safeArea.height > 0);
  FUZZ_CHECK(replay.leadIn >= 1 && static_cast<std::size_t>(replay.leadIn) <= replay.frames.size());
  FUZZ_CHECK(replay.frames.size() <= mergetide::ReplayCodec::kMostFrames);
  FUZZ_CHECK(replay.score >= 0 && (replay.random.increment & 1));
  FUZZ_CHECK(std::isfinite(replay.clock.time) && std::isfinite(replay.clock.fixedAccumulator));
  for (const mergetide::ReplayFrame& frame : replay.frames) {
    FUZZ_CHECK(std::isfinite(frame.seconds) && frame.seconds >= 0 && frame.seconds <= 10);
    FUZZ_CHECK(std::isfinite(frame.pointer.x) && std::isfinite(frame.pointer.y));
  }
  const std::string again = mergetide::ReplayCodec::Encode(replay);
  mergetide::Replay reread;
  FUZZ_CHECK(mergetide::ReplayCodec::Decode(again, reread, problem));
  FUZZ_CHECK(reread == replay);
  FUZZ_CHECK(mergetide::ReplayCodec::Encode(reread) == again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  Check(Wrapped(bytes));
  return 0;
}
