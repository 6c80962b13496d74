/*
 * Moves bits through a small buffer: Encode takes in 8 and gives out 6 at a time, Decode the
 * reverse, with bits counting those not yet given out.
 */
#include "server/auth/Base64Url.h"

#include <array>
#include <cstdint>

namespace mtserver {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> values{};
  // Zero is the value of 'A', so bytes outside the alphabet need -1.
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}

constexpr std::array<std::int8_t, 256> Values = MakeValues();

}  // namespace

std::string Base64Url::Encode(std::string_view bytes) {
  std::string out;
  // Rounds 8n/6 up: 1, 2 and 3 bytes need 2, 3 and 4 characters.
  out.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += Alphabet[(buffer >> bits) & 63];
    }
  }
  // Fills the last group with zeros on the right: the byte 0xff gives '_', then its last two bits
  // become 110000, 'w'.
  if (bits > 0) out += Alphabet[(buffer << (6 - bits)) & 63];
  return out;
}

std::optional<std::string> Base64Url::Decode(std::string_view text) {
  // One character over a multiple of 4 would carry 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char c : text) {
    const int value = Values[c];
    if (value < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  // Leftover bits must be zero, so each byte string has exactly one text.
  if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

}  // namespace mtserver
