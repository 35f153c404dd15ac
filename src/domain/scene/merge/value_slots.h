#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/model/data_value_storage.h"

namespace domain::scene {

namespace detail {
// Values whose bytes are the whole value: Eigen's fixed-size types of scalars declare their
// own copy constructor, which hides that from std::is_trivially_copyable.
template <class T>
constexpr bool kBitwiseCopyable = std::is_trivially_copyable_v<T>;
template <class S, int R, int C, int O, int MR, int MC>
constexpr bool kBitwiseCopyable<Eigen::Matrix<S, R, C, O, MR, MC>> = (R != Eigen::Dynamic) &&
                                                                     (C != Eigen::Dynamic) && std::is_arithmetic_v<S>;
template <class S, int O>
constexpr bool kBitwiseCopyable<Eigen::Quaternion<S, O>> = std::is_arithmetic_v<S>;

// Copies count values from in to out (not overlapping); returns the end of out.
template <class T>
T* copyValues(const T* in, std::size_t count, T* out) {
    // Short runs, as in a reordered copy, cost less as plain assignments than as calls.
    if constexpr (kBitwiseCopyable<T>) {
        if (count * sizeof(T) < 256) return std::copy_n(in, count, out);
        std::memcpy(static_cast<void*>(out), static_cast<const void*>(in), count * sizeof(T));
        return out + count;
    } else {
        return std::copy_n(in, count, out);
    }
}
}  // namespace detail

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

    // A reordered copy reads its source out of order, which the hardware prefetcher does not
    // follow: a frame read once per paste would miss the cache on nearly every slot.
    template <class T>
    static void prefetch(const T* values, const Slots& slots) {
        if (slots.runs.size() < 4) return;
        const auto* begin = reinterpret_cast<const char*>(values);
        const auto* end = reinterpret_cast<const char*>(values + slots.fromEnd);
        for (const char* line = begin; line < end; line += 64) __builtin_prefetch(line);
    }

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
        const auto* in = source.data();
        auto* out = target.data();
        prefetch(in, slots);
        for (const Run& run : slots.runs) detail::copyValues(in + run.from, run.length, out + run.to);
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
            // Value-initialised slots cost nothing for Eigen's types (left uninitialised) and
            // a memset for scalars; every one is overwritten below.
            target.resize(size);
            const auto* in = std::get<I>(from).data();
            auto* out = target.data() + old;
            prefetch(in, slots);
            for (const Run& run : slots.runs) out = detail::copyValues(in + run.from, run.length, out);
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
