// The Status values that ConnectSuccess and ConnectFailure carry.
#pragma once

#include <cstdint>

namespace quillet::hid::connectStatus {

inline constexpr std::int32_t connected = 0;
inline constexpr std::int32_t noMatchingDevice = 1;
inline constexpr std::int32_t openFailed = 2;
inline constexpr std::int32_t enumerationFailed = 3;

} // namespace quillet::hid::connectStatus
