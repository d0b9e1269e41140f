// A 128-bit globally unique identifier, written in braces with upper-case hex.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Api.h"

namespace com {

struct OBCOM_API Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};

  //! Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, any case).
  static std::optional<Guid> parse(std::string_view text);
  //! Like parse, but a malformed text is a programming error and throws.
  static Guid fromString(std::string_view text);
  //! "{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}".
  std::string toString() const;
  bool isNull() const;

  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

inline constexpr Guid GUID_NULL{};

}  // namespace com
