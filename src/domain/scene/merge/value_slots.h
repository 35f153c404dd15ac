#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {

// Value slots to copy from frames of one topology into frames of another, grouped by value
// type so that a frame is copied one typed array at a time.
class ValueSlots {
public:
    static constexpr std::size_t kTypes = std::tuple_size_v<model::Data_value_storage>;

    // Element from of array type goes to element to.
    void add(std::uint64_t type, std::size_t from, std::size_t to) {
        auto& slots = byType_.at(type);
        slots.pairs.emplace_back(from, to);
        slots.fromEnd = std::max(slots.fromEnd, from + 1);
        slots.toEnd = std::max(slots.toEnd, to + 1);
        identity_ = identity_ && from == to;
    }
    // Whether every slot keeps its place.
    bool identity() const { return identity_; }
    // Copies every slot; std::out_of_range when an array of either frame is too short.
    void copy(const model::Data_value_storage& from, model::Data_value_storage& to) const {
        copy(from, to, std::make_index_sequence<kTypes>{});
    }

private:
    struct Slots {
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        std::size_t fromEnd = 0;
        std::size_t toEnd = 0;
    };

    template <std::size_t... I>
    void copy(const model::Data_value_storage& from, model::Data_value_storage& to, std::index_sequence<I...>) const {
        (copyType<I>(from, to), ...);
    }
    template <std::size_t I>
    void copyType(const model::Data_value_storage& from, model::Data_value_storage& to) const {
        const Slots& slots = byType_[I];
        if (slots.pairs.empty()) return;
        const auto& source = std::get<I>(from);
        auto& target = std::get<I>(to);
        // Checked once per array, so the loop below needs no checks.
        if (source.size() < slots.fromEnd || target.size() < slots.toEnd) {
            throw std::out_of_range("vector::_M_range_check: value slot past the end");
        }
        for (const auto& [f, t] : slots.pairs) target[t] = source[f];
    }

    std::array<Slots, kTypes> byType_;
    bool identity_ = true;
};

}  // namespace domain::scene
