#pragma once

#include <cstdint>

namespace domain::scene::model::detail {

// What happened to one element of an indexed container.
enum class notifier_status : std::int32_t {
    inserted = 0,
    modified = 1,
    erased = 2,
};

}  // namespace domain::scene::model::detail
