// What reading part of an archive came to, as LevelDB's Status does: ok, or what failed and why, for the layer above to tell the user.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class ReadStatus {
 public:
  enum class Code : uint8_t {
    Ok,
    // The bytes are damaged or hostile: a size, a CRC, a bound.
    Corrupt,
    // Sound, but in a form this reader does not take (encrypted, several disks).
    NotSupported,
    // The archive has no such entry.
    NotFound,
  };

  // Ok.
  ReadStatus() = default;
  static ReadStatus corrupt(std::string why) { return {Code::Corrupt, std::move(why)}; }
  static ReadStatus notSupported(std::string why) { return {Code::NotSupported, std::move(why)}; }
  static ReadStatus notFound(std::string why) { return {Code::NotFound, std::move(why)}; }

  bool ok() const { return code_ == Code::Ok; }
  Code code() const { return code_; }
  // A short English reason ("content.xml is damaged"); empty when ok.
  const std::string& reason() const { return reason_; }

 private:
  ReadStatus(Code code, std::string reason) : code_(code), reason_(std::move(reason)) {}

  Code code_ = Code::Ok;
  std::string reason_;
};

// For the sheets above, which carry reasons as text: true when ok, else
// reason set to the status's.
inline bool passReason(const ReadStatus& status, std::string& reason) {
  if (!status.ok()) reason = status.reason();
  return status.ok();
}
