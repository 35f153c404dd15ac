#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {

// Value slots to copy from frames of one topology into frames of another, grouped by value
// type so that a frame is copied one typed array at a time, in runs of neighbouring slots.
class ValueSlots {
public:
    static constexpr std::size_t kTypes = std::tuple_size_v<model::Data_value_storage>;

    // Element from of array type goes to element to.
    void add(std::uint64_t type, std::size_t from, std::size_t to) {
        auto& slots = byType_.at(type);
        if (!slots.runs.empty()) {
            Run& last = slots.runs.back();
            if (from == last.from + last.length && to == last.to + last.length) {
                ++last.length;
            } else {
                if (slots.tileStart != kNoTile && to != last.to + last.length) slots.tileStart = kNoTile;
                slots.runs.push_back({from, to, 1});
            }
        } else {
            slots.tileStart = to;
            slots.runs.push_back({from, to, 1});
        }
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
    // What shape_storage to the sizes of prototype (a storage shaped from empty, so holding
    // only default values) followed by copy does to to; with base, to must be empty and starts
    // as a copy of base. An array whose new slots the copy writes all, in order, each once,
    // grows by the copied values alone, in one allocation.
    void extend(const model::Data_value_storage& from, model::Data_value_storage& to,
                const model::Data_value_storage& prototype, const model::Data_value_storage* base = nullptr) const {
        extend(from, to, prototype, base, std::make_index_sequence<kTypes>{});
    }

private:
    static constexpr std::size_t kNoTile = std::numeric_limits<std::size_t>::max();

    struct Run {
        std::size_t from;
        std::size_t to;
        std::size_t length;
    };
    struct Slots {
        std::vector<Run> runs;
        std::size_t fromEnd = 0;
        std::size_t toEnd = 0;
        // Where the runs start when each begins where the previous ends; else kNoTile.
        std::size_t tileStart = kNoTile;
    };

    template <std::size_t... I>
    void copy(const model::Data_value_storage& from, model::Data_value_storage& to, std::index_sequence<I...>) const {
        (copyType<I>(from, to), ...);
    }
    template <std::size_t... I>
    void extend(const model::Data_value_storage& from, model::Data_value_storage& to,
                const model::Data_value_storage& prototype, const model::Data_value_storage* base,
                std::index_sequence<I...>) const {
        (extendType<I>(from, to, prototype, base), ...);
    }
    template <std::size_t I>
    void checkSource(const model::Data_value_storage& from) const {
        if (std::get<I>(from).size() < byType_[I].fromEnd) {
            throw std::out_of_range("vector::_M_range_check: value slot past the end");
        }
    }
    template <std::size_t I>
    void copyType(const model::Data_value_storage& from, model::Data_value_storage& to) const {
        const Slots& slots = byType_[I];
        if (slots.runs.empty()) return;
        const auto& source = std::get<I>(from);
        auto& target = std::get<I>(to);
        // Checked once per array, so the loop below needs no checks.
        if (source.size() < slots.fromEnd || target.size() < slots.toEnd) {
            throw std::out_of_range("vector::_M_range_check: value slot past the end");
        }
        for (const Run& run : slots.runs) {
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(run.from), run.length,
                        target.begin() + static_cast<std::ptrdiff_t>(run.to));
        }
    }
    template <std::size_t I>
    void extendType(const model::Data_value_storage& from, model::Data_value_storage& to,
                    const model::Data_value_storage& prototype, const model::Data_value_storage* base) const {
        const Slots& slots = byType_[I];
        const auto& defaults = std::get<I>(prototype);
        auto& target = std::get<I>(to);
        const std::size_t size = defaults.size();
        if (base != nullptr) {
            const auto& start = std::get<I>(*base);
            target.reserve(std::max(size, start.size()));
            target.assign(start.begin(), start.end());
        }
        const std::size_t old = target.size();
        const bool tiled = slots.runs.empty() ? old == size : slots.tileStart == old && slots.toEnd == size;
        if (tiled) {
            checkSource<I>(from);
            target.reserve(size);
            const auto& source = std::get<I>(from);
            for (const Run& run : slots.runs) {
                // A range insert costs more than a push_back for the single slots of a
                // reordered copy.
                if (run.length == 1) {
                    target.push_back(source[run.from]);
                } else {
                    const auto begin = source.begin() + static_cast<std::ptrdiff_t>(run.from);
                    target.insert(target.end(), begin, begin + static_cast<std::ptrdiff_t>(run.length));
                }
            }
            return;
        }
        if (old < size) {
            target.reserve(size);
            target.insert(target.end(), defaults.begin() + static_cast<std::ptrdiff_t>(old), defaults.end());
        } else {
            target.erase(target.begin() + static_cast<std::ptrdiff_t>(size), target.end());
        }
        copyType<I>(from, to);
    }

    std::array<Slots, kTypes> byType_;
    bool identity_ = true;
};

}  // namespace domain::scene
