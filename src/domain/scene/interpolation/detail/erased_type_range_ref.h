#pragma once

#include <cstddef>
#include <type_traits>

namespace domain::scene::interpolation::detail {

// A read-only random-access range of T seen through a plain element function, so that one
// compiled kernel serves spans, vectors, animation views and computed ranges alike.
template <class T>
struct erased_type_range_ref {
    using element_fn = T (*)(const void* context, std::ptrdiff_t index);

    const void* context = nullptr;
    element_fn element = nullptr;
    // The index interval [first, end) of the underlying range.
    std::ptrdiff_t first = 0;
    std::ptrdiff_t end = 0;

    std::ptrdiff_t size() const { return end - first; }
    // Element i counted from first.
    T operator[](std::ptrdiff_t i) const { return element(context, first + i); }
    // The elements [b, e) counted from first.
    erased_type_range_ref sub(std::ptrdiff_t b, std::ptrdiff_t e) const {
        return {context, element, first + b, first + e};
    }
};

// A view over range (indexable with [] and sized), which must outlive the view.
template <class T, class Range>
erased_type_range_ref<T> erase_range(const Range& range) {
    return {&range,
            [](const void* context, std::ptrdiff_t i) -> T {
                return static_cast<T>((*static_cast<const Range*>(context))[static_cast<std::size_t>(i)]);
            },
            0, static_cast<std::ptrdiff_t>(std::size(range))};
}

}  // namespace domain::scene::interpolation::detail
