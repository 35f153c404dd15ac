#pragma once

#include <cstdint>

namespace domain::scene::model::descriptions {

// What a description lookup does when it finds nothing.
enum class IfNotFound : std::uint8_t {
    ReturnEmpty = 0,  // answer from the empty description: null id, empty texts
    Throw = 1,        // throw common::ZvkException naming the lookup
};

}  // namespace domain::scene::model::descriptions
