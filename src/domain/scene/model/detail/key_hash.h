#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace domain::scene::model::detail {

// Hash of index keys: std::hash of the key, pairs combined member-wise (the ids of the
// scene have std::hash only).
template <class Key>
struct key_hash {
    std::size_t operator()(const Key& key) const noexcept {
        if constexpr (std::is_enum_v<Key>) {
            return std::hash<std::underlying_type_t<Key>>{}(static_cast<std::underlying_type_t<Key>>(key));
        } else {
            return std::hash<Key>{}(key);
        }
    }
};

template <class First, class Second>
struct key_hash<std::pair<First, Second>> {
    std::size_t operator()(const std::pair<First, Second>& key) const noexcept {
        std::size_t seed = key_hash<First>{}(key.first);
        // The 64-bit combining step of boost::hash_combine.
        seed ^= key_hash<Second>{}(key.second) + 0x9e3779b97f4a7c15ull + (seed << 12) + (seed >> 4);
        return seed;
    }
};

}  // namespace domain::scene::model::detail
