/*
 * Builds a random GUID from two 64-bit draws and formats it as text.
 */
#include "foundation/services/eventlog/new_guid.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>

std::string NewGuidString() {
  // One generator per thread, seeded on the thread's first call, so concurrent callers share no
  // generator state.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const uint64_t random = generator();
    for (size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(random >> (8 * j));
  }
  // The masks keep the random low bits: 0xA7 becomes 0x47 here, and 0xFF in byte 8 becomes 0xBF.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 digits, 4 hyphens, 2 braces and the terminating null.
  char text[39];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}
