#pragma once

#include <cstddef>

namespace math {

// A closed interval of indices start..end (both included), or the empty interval.
// start ≤ end holds for every non-empty interval; the empty one is 0..0 with the flag set.
class SizesInterval {
public:
    // The empty interval.
    SizesInterval() = default;
    // The indices start..end; start > end is a broken invariant (use checkedConstruct or
    // safeConstruct for values from outside).
    SizesInterval(std::size_t start, std::size_t end);

    // First index (0 when empty).
    std::size_t start() const { return start_; }
    // Last index, included (0 when empty).
    std::size_t end() const { return end_; }
    // True for the empty interval.
    bool empty() const { return empty_; }
    // Number of indices: 0 when empty, else end − start + 1.
    std::size_t size() const;
    // start ≤ i ≤ end of a non-empty interval.
    bool contains(std::size_t i) const;
    // start ≤ i ≤ end without looking at the empty flag.
    bool insideIntervalInclusive(std::size_t i) const;

    // min(a, b)..max(a, b).
    static SizesInterval constructInRightOrder(std::size_t a, std::size_t b);
    // a..b when b ≥ a, else the empty interval.
    static SizesInterval safeConstruct(std::size_t a, std::size_t b);
    // a..b for bounds from outside (scripts, files): throws std::invalid_argument when b < a.
    static SizesInterval checkedConstruct(std::size_t a, std::size_t b);
    // True when both are non-empty and share an index.
    static bool isOverlap(const SizesInterval& a, const SizesInterval& b);
    // The union of overlapping intervals; one side when the other is empty; empty when disjoint.
    static SizesInterval unionOverlapingIntervals(const SizesInterval& a, const SizesInterval& b);
    // The common indices, or the empty interval.
    static SizesInterval intersectIntervals(const SizesInterval& a, const SizesInterval& b);

    // Empty intervals are equal to each other whatever their bounds.
    friend bool operator==(const SizesInterval& a, const SizesInterval& b);
    // By start, then by end; the empty flag is not looked at.
    friend bool operator<(const SizesInterval& a, const SizesInterval& b);

private:
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool empty_ = true;
};

}  // namespace math
