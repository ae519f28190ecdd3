// The fixed rows of the two-column lists: coins, bills and the debug rows.
#pragma once

#include <array>

namespace quillet {

inline constexpr std::array<const char *, 5> coinRows = {"Nickel", "Dime", "Quarter", "Canadian Dollar",
                                                         "Canadian Two Dollar"};
inline constexpr std::array<const char *, 5> billRows = {"$1", "$2", "$5", "$10", "$20"};
inline constexpr std::array<const char *, 3> debugRows = {"In Buffer Count", "Input Buffer Lenght", "Buffer Content"};

} // namespace quillet
