/*
 * Packs a replay into bytes and reads it back. Encode has EncodeBody lay out the fields, deflates
 * the result and wraps it in a head and a checksum; Decode undoes this from the outside in, and
 * DecodeBody checks values as it reads them. The body has no field names, so EncodeBody and
 * DecodeBody must handle the same fields in the same order. Both also carry the same running state
 * from frame to frame (the previous frame and the last microsecond step), since a frame holds only
 * its changes.
 */
#include "app/replay/ReplayCodec.h"

#include <zlib.h>

#include <bit>
#include <cmath>

#include "app/replay/ReplayReader.h"
#include "app/replay/ReplayWriter.h"

namespace mergetide {
namespace {

constexpr std::string_view kMagic = "MTRP";
// Decode and PeekBuildId accept this number alone, so a change to the layout needs a new one.
constexpr std::uint8_t kFormat = 2;
// These limits bind the decoder; the encoder does not test them, except that kLongestStep also
// decides which steps may be written in microseconds.
constexpr std::size_t kLongestTicket = 64;
constexpr std::size_t kLongestBuildId = 512;
constexpr std::size_t kLongestKey = 256;
constexpr std::size_t kLongestText = 4096;
constexpr std::size_t kMostValues = 256;
constexpr std::size_t kMostButtons = 16;
constexpr double kLongestStep = 10.0;
constexpr double kFarthestPointer = 1e6;

// The bits of a frame's first byte. A held pointer that moved only sideways gives 16 + 4 = 20. The
// values are part of the file format, and the top bit is unused.
enum FrameFlag : std::uint8_t {
  kStepChanged = 1,
  kStepInMicroseconds = 2,
  kXChanged = 4,
  kYChanged = 8,
  kHeld = 16,
  kFocusLost = 32,
  kButtons = 64,
};

// These tags are written to the file, so their numbers must stay as they are.
enum ValueType : std::uint8_t { kInt = 0, kFloat = 1, kText = 2 };

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A step that is a whole number of microseconds (the window loop's), else nothing.
bool InMicroseconds(double seconds, std::int64_t& micros) {
  // The range is tested before rounding, as llround has no defined result for a NaN or a number
  // too large for it.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLongestStep) return false;
  micros = std::llround(seconds * 1e6);
  // Accepts the step only if the decoder's division gives an equal value back. 0.016667 becomes
  // 16667 and passes; 1.0 / 60 also rounds to 16667 but differs from 0.016667, so it is stored as
  // a full double.
  return static_cast<double>(micros) / 1e6 == seconds;
}

// Widened to 64 bits so that the difference between two patterns can't overflow.
std::int64_t Bits(float value) { return std::bit_cast<std::int32_t>(value); }

// The map iterates in key order, so equal stores give equal bytes.
void WriteValues(ReplayWriter& out, const ReplayValues& values) {
  out.Varint(values.size());
  for (const auto& [key, value] : values) {
    out.String(key);
    if (const int* i = std::get_if<int>(&value)) {
      out.Byte(kInt);
      out.Signed(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      out.Byte(kFloat);
      out.Float(*f);
    } else {
      out.Byte(kText);
      out.String(std::get<std::string>(value));
    }
  }
}

bool ReadValues(ReplayReader& in, ReplayValues& values) {
  values.clear();
  std::uint64_t count = in.Varint();
  if (count > kMostValues) return false;
  for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
    std::string key = in.String(kLongestKey);
    std::uint8_t type = in.Byte();
    if (type == kInt) {
      std::int64_t v = in.Signed();
      if (v < INT32_MIN || v > INT32_MAX) return false;
      values[key] = static_cast<int>(v);
    } else if (type == kFloat) {
      float v = in.Float();
      if (!std::isfinite(v)) return false;
      values[key] = v;
    } else if (type == kText) {
      values[key] = in.String(kLongestText);
    } else {
      return false;
    }
  }
  // A repeated key overwrites its first value and leaves the map smaller than `count`, so
  // duplicates are refused: three entries with one key twice give a size of 2.
  return in.ok() && values.size() == count;
}

void WriteNames(ReplayWriter& out, const std::vector<std::string>& names) {
  out.Varint(names.size());
  for (const std::string& name : names) out.String(name);
}

bool ReadNames(ReplayReader& in, std::vector<std::string>& names) {
  names.clear();
  std::uint64_t count = in.Varint();
  if (count > kMostButtons) return false;
  for (std::uint64_t i = 0; i < count && in.ok(); ++i) names.push_back(in.String(kLongestKey));
  return in.ok();
}

bool Finite(double v) { return std::isfinite(v); }

std::string EncodeBody(const Replay& replay) {
  ReplayWriter out;
  out.Varint(static_cast<std::uint64_t>(replay.width));
  out.Varint(static_cast<std::uint64_t>(replay.height));
  out.Float(replay.safeArea.x);
  out.Float(replay.safeArea.y);
  out.Float(replay.safeArea.width);
  out.Float(replay.safeArea.height);
  out.U64(replay.random.state);
  out.U64(replay.random.increment);
  out.Varint(static_cast<std::uint64_t>(replay.clock.frameCount));
  out.Double(replay.clock.time);
  out.Double(replay.clock.unscaledTime);
  out.Double(replay.clock.fixedTime);
  out.Double(replay.clock.fixedAccumulator);
  out.Float(replay.clock.timeScale);
  WriteValues(out, replay.preferences);
  WriteValues(out, replay.securePreferences);
  out.Varint(static_cast<std::uint64_t>(replay.effectChannel));
  out.Signed(replay.score);
  out.Varint(static_cast<std::uint64_t>(replay.leadIn));
  out.Signed(replay.ticketFrame);
  out.String(replay.ticket);
  out.U64(replay.handOutSeed);
  out.Varint(replay.frames.size());

  // Both sides start from a default frame, so the first frame is also stored as changes.
  ReplayFrame previous;
  std::int64_t previousMicros = 0;
  for (const ReplayFrame& frame : replay.frames) {
    std::uint8_t flags = 0;
    std::int64_t micros = 0;
    const bool micro = InMicroseconds(frame.seconds, micros);
    if (std::bit_cast<std::uint64_t>(frame.seconds) != std::bit_cast<std::uint64_t>(previous.seconds)) {
      flags |= kStepChanged;
      if (micro) flags |= kStepInMicroseconds;
    }
    if (Bits(frame.pointer.x) != Bits(previous.pointer.x)) flags |= kXChanged;
    if (Bits(frame.pointer.y) != Bits(previous.pointer.y)) flags |= kYChanged;
    if (frame.held) flags |= kHeld;
    if (frame.focusLost) flags |= kFocusLost;
    // Held names carry over from frame to frame, but pressed names do not, so any press writes
    // both lists even if the held ones are unchanged.
    if (frame.buttonsHeld != previous.buttonsHeld || !frame.buttonsPressed.empty()) flags |= kButtons;
    out.Byte(flags);
    if (flags & kStepChanged) {
      if (flags & kStepInMicroseconds) {
        // The difference is taken from the last step written in microseconds, not from the last
        // frame. Steps of 16667 µs, a raw double and 16668 µs write 16667, the double and then 1.
        out.Signed(micros - previousMicros);
        previousMicros = micros;
      } else {
        out.Double(frame.seconds);
      }
    }
    // Nearby floats of the same sign have nearby bit patterns, so small moves give small numbers,
    // and the exact value comes back. From 540.0 to 540.5 the difference is 8192.
    if (flags & kXChanged) out.Signed(Bits(frame.pointer.x) - Bits(previous.pointer.x));
    if (flags & kYChanged) out.Signed(Bits(frame.pointer.y) - Bits(previous.pointer.y));
    if (flags & kButtons) {
      WriteNames(out, frame.buttonsHeld);
      WriteNames(out, frame.buttonsPressed);
    }
    previous = frame;
    previous.buttonsPressed.clear();
  }
  return std::move(out.bytes());
}

bool DecodeBody(std::string_view body, Replay& replay, std::string& problem) {
  ReplayReader in(body);
  auto fail = [&problem](const std::string& what) {
    problem = what;
    return false;
  };
  std::uint64_t width = in.Varint();
  std::uint64_t height = in.Varint();
  if (width < 1 || height < 1 || width > 8192 || height > 8192) return fail("a screen size out of range");
  replay.width = static_cast<int>(width);
  replay.height = static_cast<int>(height);
  // Braces evaluate their items from left to right, so the four reads follow the order in which
  // they were written. Function arguments would not promise that.
  replay.safeArea = {in.Float(), in.Float(), in.Float(), in.Float()};
  const mt::Rect& a = replay.safeArea;
  if (!Finite(a.x) || !Finite(a.y) || !Finite(a.width) || !Finite(a.height) || a.width <= 0 || a.height <= 0 ||
      std::fabs(a.x) > 8192 || std::fabs(a.y) > 8192 || a.width > 8192 || a.height > 8192) {
    return fail("a safe area out of range");
  }
  replay.random.state = in.U64();
  replay.random.increment = in.U64();
  if (!(replay.random.increment & 1)) return fail("a random source that can't be");
  std::uint64_t frameCount = in.Varint();
  if (frameCount > (1ull << 40)) return fail("a frame count out of range");
  mt::ClockState& clock = replay.clock;
  clock.frameCount = static_cast<std::int64_t>(frameCount);
  clock.time = in.Double();
  clock.unscaledTime = in.Double();
  clock.fixedTime = in.Double();
  clock.fixedAccumulator = in.Double();
  clock.timeScale = in.Float();
  for (double t : {clock.time, clock.unscaledTime, clock.fixedTime}) {
    // The finite test is needed because a NaN is neither below 0 nor above 1e9 and would pass the
    // other two.
    if (!Finite(t) || t < 0 || t > 1e9) return fail("a clock out of range");
  }
  if (!Finite(clock.fixedAccumulator) || clock.fixedAccumulator < 0 || clock.fixedAccumulator > 1 ||
      !Finite(clock.timeScale) || clock.timeScale < 0 || clock.timeScale > 100) {
    return fail("a clock out of range");
  }
  if (!ReadValues(in, replay.preferences) || !ReadValues(in, replay.securePreferences)) {
    return fail("damaged stored values");
  }
  std::uint64_t channel = in.Varint();
  if (channel > 1024) return fail("an effect channel out of range");
  replay.effectChannel = static_cast<int>(channel);
  std::int64_t score = in.Signed();
  if (score < 0 || score > INT32_MAX) return fail("a score out of range");
  replay.score = static_cast<int>(score);
  std::uint64_t leadIn = in.Varint();
  const std::int64_t ticketFrame = in.Signed();
  replay.ticket = in.String(kLongestTicket);
  replay.handOutSeed = in.U64();
  std::uint64_t count = in.Varint();
  // Asked before the counts are used, since a cut-off head leaves them meaningless.
  if (!in.ok()) return fail("a cut-off head");
  if (ticketFrame < -1 || ticketFrame >= static_cast<std::int64_t>(count)) return fail("a ticket frame out of range");
  replay.ticketFrame = static_cast<int>(ticketFrame);
  // Every frame takes at least its flag byte.
  if (count > ReplayCodec::kMostFrames || count > body.size() - in.position() || leadIn < 1 || leadIn > count) {
    return fail("a frame count out of range");
  }
  replay.leadIn = static_cast<int>(leadIn);

  replay.frames.clear();
  // `count` is by now no more than kMostFrames or the bytes left, so a short file can't claim a
  // huge reservation.
  replay.frames.reserve(static_cast<std::size_t>(count));
  ReplayFrame previous;
  std::int64_t previousMicros = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint8_t flags = in.Byte();
    // Refuses the unused top bit, and a microsecond mark without a changed step, which the encoder
    // does not write.
    if (flags & 0x80 || ((flags & kStepInMicroseconds) && !(flags & kStepChanged))) return fail("a damaged frame");
    // Starting from a copy keeps whatever the flags don't mention: step, pointer and held buttons.
    ReplayFrame frame = previous;
    if (flags & kStepChanged) {
      if (flags & kStepInMicroseconds) {
        previousMicros += in.Signed();
        if (previousMicros < 0 || previousMicros > static_cast<std::int64_t>(kLongestStep * 1e6)) {
          return fail("a time step out of range");
        }
        frame.seconds = static_cast<double>(previousMicros) / 1e6;
      } else {
        frame.seconds = in.Double();
      }
      // A raw double has had no check yet; the microsecond branch has already tested its sum.
      if (!Finite(frame.seconds) || frame.seconds < 0 || frame.seconds > kLongestStep) {
        return fail("a time step out of range");
      }
    }
    if (flags & kXChanged) {
      std::int64_t bits = Bits(previous.pointer.x) + in.Signed();
      if (bits < INT32_MIN || bits > INT32_MAX) return fail("a pointer out of range");
      frame.pointer.x = std::bit_cast<float>(static_cast<std::int32_t>(bits));
    }
    if (flags & kYChanged) {
      std::int64_t bits = Bits(previous.pointer.y) + in.Signed();
      if (bits < INT32_MIN || bits > INT32_MAX) return fail("a pointer out of range");
      frame.pointer.y = std::bit_cast<float>(static_cast<std::int32_t>(bits));
    }
    // A pattern that fits 32 bits can still be an infinity, a NaN or a point far off the screen.
    if (!Finite(frame.pointer.x) || !Finite(frame.pointer.y) || std::fabs(frame.pointer.x) > kFarthestPointer ||
        std::fabs(frame.pointer.y) > kFarthestPointer) {
      return fail("a pointer out of range");
    }
    frame.held = flags & kHeld;
    frame.focusLost = flags & kFocusLost;
    // Presses belong to one frame only, so none may come over from the copy.
    frame.buttonsPressed.clear();
    if (flags & kButtons) {
      if (!ReadNames(in, frame.buttonsHeld) || !ReadNames(in, frame.buttonsPressed)) return fail("damaged buttons");
    }
    if (!in.ok()) return fail("frames cut off");
    replay.frames.push_back(frame);
    previous = std::move(frame);
    previous.buttonsPressed.clear();
  }
  // The frames must use up the body exactly; leftover bytes mean that count and content disagree.
  if (!in.atEnd()) return fail("bytes after the last frame");
  return true;
}

}  // namespace

std::string ReplayCodec::Encode(const Replay& replay) {
  const std::string body = EncodeBody(replay);
  // compressBound gives the worst case for the buffer. compress2 then sets `packedSize` to the
  // size really used, and the resize drops the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
            static_cast<uLong>(body.size()), Z_BEST_COMPRESSION);
  packed.resize(packedSize);

  ReplayWriter out;
  out.bytes().append(kMagic);
  out.Byte(kFormat);
  out.String(replay.buildId);
  // Both sizes go in the head: the decoder needs the first to size its buffer and the second to
  // find the checksum.
  out.Varint(body.size());
  out.Varint(packed.size());
  out.bytes().append(packed);
  // The checksum is computed before U32 appends it, so it covers the head and the packed body but
  // not itself. Nothing may be appended after it.
  out.U32(Crc(out.bytes()));
  return std::move(out.bytes());
}

// Reads no further than the id and does not test the checksum, so an id from here does not show
// that the rest of the file is whole.
std::string ReplayCodec::PeekBuildId(std::string_view bytes) {
  ReplayReader in(bytes);
  if (in.Take(kMagic.size()) != kMagic || in.Byte() != kFormat) return {};
  std::string id = in.String(kLongestBuildId);
  return in.ok() ? id : std::string();
}

// Checks run from cheap to costly: magic, format, head, length, checksum, then inflating and the
// values. `replay` is filled along the way, so after a false return it may hold a mix of old and
// new fields.
bool ReplayCodec::Decode(std::string_view bytes, Replay& replay, std::string& problem) {
  ReplayReader in(bytes);
  if (in.Take(kMagic.size()) != kMagic) {
    problem = "not a replay file";
    return false;
  }
  if (in.Byte() != kFormat) {
    problem = "a replay format this game does not know";
    return false;
  }
  replay.buildId = in.String(kLongestBuildId);
  std::uint64_t bodySize = in.Varint();
  std::uint64_t packedSize = in.Varint();
  // The claimed size is capped before the buffer for the body is allocated from it.
  if (!in.ok() || bodySize > kLargestBody) {
    problem = "a damaged head";
    return false;
  }
  std::string_view packed = in.Take(static_cast<std::size_t>(packedSize));
  // Taken before the checksum is read, so that the sum runs over exactly the bytes Encode summed.
  const std::size_t checked = in.position();
  std::uint32_t crc = in.U32();
  if (!in.ok() || !in.atEnd()) {
    problem = in.ok() ? "bytes after the checksum" : "the file is cut off";
    return false;
  }
  if (crc != Crc(bytes.substr(0, checked))) {
    problem = "the checksum does not match (the file was changed or damaged)";
    return false;
  }
  std::string body(static_cast<std::size_t>(bodySize), '\0');
  uLongf unpacked = static_cast<uLongf>(bodySize);
  // `unpacked` goes in as the room in the buffer and comes out as the bytes written. A longer body
  // makes uncompress fail; a shorter one is caught by the size comparison.
  if (uncompress(reinterpret_cast<Bytef*>(body.data()), &unpacked, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK ||
      unpacked != bodySize) {
    problem = "a damaged body";
    return false;
  }
  if (!DecodeBody(body, replay, problem)) {
    // DecodeBody names only the bad part, so the full message reads, for example, "the replay
    // holds a clock out of range".
    problem = "the replay holds " + problem;
    return false;
  }
  return true;
}

}  // namespace mergetide
