// Numbers kept in a set byte order whatever the machine's: big-endian (the PDB file and its records), little-endian (ZIP).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace byte_order {

// The bytes of a file or a buffer, as the caller holds them.
template <class B>
concept Byte = std::same_as<B, char> || std::same_as<B, unsigned char>;

template <Byte B>
constexpr uint16_t loadBigEndian16(const B* at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(at[0]) << 8 | static_cast<uint8_t>(at[1]));
}

template <Byte B>
constexpr uint32_t loadBigEndian32(const B* at) {
  return uint32_t{loadBigEndian16(at)} << 16 | uint32_t{loadBigEndian16(at + 2)};
}

inline void storeBigEndian16(char* at, uint16_t value) {
  at[0] = static_cast<char>(value >> 8);
  at[1] = static_cast<char>(value & 0xFF);
}

inline void storeBigEndian32(char* at, uint32_t value) {
  storeBigEndian16(at, static_cast<uint16_t>(value >> 16));
  storeBigEndian16(at + 2, static_cast<uint16_t>(value & 0xFFFF));
}

template <Byte B>
constexpr uint16_t loadLittleEndian16(const B* at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(at[0]) | static_cast<uint8_t>(at[1]) << 8);
}

template <Byte B>
constexpr uint32_t loadLittleEndian32(const B* at) {
  return uint32_t{loadLittleEndian16(at)} | uint32_t{loadLittleEndian16(at + 2)} << 16;
}

template <Byte B>
constexpr uint64_t loadLittleEndian64(const B* at) {
  return uint64_t{loadLittleEndian32(at)} | uint64_t{loadLittleEndian32(at + 4)} << 32;
}

inline void appendLittleEndian16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

inline void appendLittleEndian32(std::string& out, uint32_t value) {
  appendLittleEndian16(out, static_cast<uint16_t>(value & 0xFFFF));
  appendLittleEndian16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace byte_order
