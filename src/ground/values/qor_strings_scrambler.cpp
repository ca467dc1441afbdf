#include "ground/values/qor_strings_scrambler.h"

#include <cstdint>

namespace {

// Each character is XORed with the high byte of a running key; the key then
// advances from the scrambled character, so both directions see the same keys.
constexpr uint16_t StartKey = 0x5A3C;
constexpr uint16_t MultiplyKey = 0x6D2B;
constexpr uint16_t AddKey = 0x1F47;

uint16_t NextKey(uint16_t key, unsigned char scrambled) {
  return static_cast<uint16_t>((scrambled + key) * MultiplyKey + AddKey);
}

}  // namespace

std::string EncryptString(std::string_view text) {
  std::string result(text.size(), '\0');
  uint16_t key = StartKey;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto scrambled = static_cast<unsigned char>(static_cast<unsigned char>(text[i]) ^ (key >> 8));
    result[i] = static_cast<char>(scrambled);
    key = NextKey(key, scrambled);
  }
  return result;
}

std::string DecryptString(std::string_view scrambled) {
  std::string result(scrambled.size(), '\0');
  uint16_t key = StartKey;
  for (size_t i = 0; i < scrambled.size(); ++i) {
    const auto code = static_cast<unsigned char>(scrambled[i]);
    result[i] = static_cast<char>(code ^ (key >> 8));
    key = NextKey(key, code);
  }
  return result;
}
