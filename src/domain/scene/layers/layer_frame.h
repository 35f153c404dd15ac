#pragma once

#include <cstdint>
#include <variant>

#include "common/guid.h"

namespace domain {

// Per-key enumerations of layers and the label of a key.
struct LayerFrame {
    enum class TangentsType : std::uint8_t { CONTINUOUS = 0, USER_DEFINED = 1 };
    enum class IKFKType : std::uint8_t { GLOBAL = 0, LOCAL = 1, GLOBAL_ROTATION = 2 };
    // No value 1.
    enum class Fixation : std::uint8_t { FREE = 0, FULCRUM = 2 };

    // Nothing, a built-in label number, or the id of a user label.
    using Label = std::variant<std::monostate, std::uint8_t, Guid>;
    static inline const Label noLabel{};
    static inline const Label defaultLabel{std::in_place_index<1>, std::uint8_t{0}};
};

}  // namespace domain
