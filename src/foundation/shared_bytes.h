// Bytes with a handle that keeps them alive: a mapped input, a string handed over, or a copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// A value: copies share the bytes, which live until the last copy is gone.
// The bytes never change while a handle is held; a handle moved from holds
// none.
class SharedBytes {
 public:
  SharedBytes() = default;
  SharedBytes(const SharedBytes&) = default;
  SharedBytes& operator=(const SharedBytes&) = default;
  SharedBytes(SharedBytes&& other) noexcept
      : owner_(std::move(other.owner_)), bytes_(std::exchange(other.bytes_, {})) {}
  SharedBytes& operator=(SharedBytes&& other) noexcept {
    owner_ = std::move(other.owner_);
    bytes_ = std::exchange(other.bytes_, {});
    return *this;
  }

  // A copy of bytes, for a caller that cannot hand over what holds them.
  static SharedBytes copyOf(std::string_view bytes) { return adopt(std::string(bytes)); }
  // Takes bytes over without a copy.
  static SharedBytes adopt(std::string bytes) {
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view view = *owner;
    return SharedBytes(std::move(owner), view);
  }
  // The bytes that owner holds, which the handle keeps alive.
  template <class Owner>
  static SharedBytes heldBy(std::shared_ptr<Owner> owner, std::string_view bytes) {
    return SharedBytes(std::shared_ptr<const void>(std::move(owner)), bytes);
  }

  std::string_view view() const { return bytes_; }

 private:
  SharedBytes(std::shared_ptr<const void> owner, std::string_view bytes)
      : owner_(std::move(owner)), bytes_(bytes) {}

  std::shared_ptr<const void> owner_;
  std::string_view bytes_;
};
