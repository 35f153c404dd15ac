#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "domain/scene/interpolation/setting_argument.h"

namespace domain::scene::interpolation {

struct Setting_load_visitor;

// A lazy random-access view over an array argument: element i loads element i of the array as
// T each time it is read, and nothing is loaded before.
template <class T>
class Setting_range {
public:
    using value_type = T;

    Setting_range(const std::vector<Prepared_setting_element>& elements, const Setting_load_visitor& visitor)
        : elements_(&elements), visitor_(&visitor) {}

    std::size_t size() const { return elements_->size(); }
    bool empty() const { return elements_->empty(); }
    // Loads element i; throws what loading it throws.
    T operator[](std::size_t i) const;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T;

        iterator() = default;
        iterator(const Setting_range* range, std::size_t i) : range_(range), i_(i) {}
        T operator*() const { return (*range_)[i_]; }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++i_;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.i_ == b.i_; }

    private:
        const Setting_range* range_ = nullptr;
        std::size_t i_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

private:
    const std::vector<Prepared_setting_element>* elements_;
    const Setting_load_visitor* visitor_;
};

}  // namespace domain::scene::interpolation

namespace domain::setting_node {
template <class T>
using Setting_range = scene::interpolation::Setting_range<T>;
}
