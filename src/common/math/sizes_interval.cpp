#include "common/math/sizes_interval.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "logger/scoped_logger.h"

namespace math {

namespace {

std::string invalidIntervalText(std::size_t start, std::size_t end) {
    return "Interval is invalid! " + std::to_string(start) + " " + std::to_string(end);
}

}  // namespace

SizesInterval::SizesInterval(std::size_t start, std::size_t end) : start_(start), end_(end), empty_(false) {
    if (start > end) [[unlikely]] {
        logging::checkFailed(VK_LOG_INFO_HERE, "_start <= _end", invalidIntervalText(start, end));
    }
}

std::size_t SizesInterval::size() const {
    return empty_ ? 0 : end_ - start_ + 1;
}

bool SizesInterval::contains(std::size_t i) const {
    return !empty_ && insideIntervalInclusive(i);
}

bool SizesInterval::insideIntervalInclusive(std::size_t i) const {
    return start_ <= i && i <= end_;
}

SizesInterval SizesInterval::constructInRightOrder(std::size_t a, std::size_t b) {
    return {std::min(a, b), std::max(a, b)};
}

SizesInterval SizesInterval::safeConstruct(std::size_t a, std::size_t b) {
    return b >= a ? SizesInterval(a, b) : SizesInterval();
}

SizesInterval SizesInterval::checkedConstruct(std::size_t a, std::size_t b) {
    if (b < a) throw std::invalid_argument(invalidIntervalText(a, b));
    return {a, b};
}

bool SizesInterval::isOverlap(const SizesInterval& a, const SizesInterval& b) {
    if (a.empty_ || b.empty_) return false;
    return a.end_ >= b.start_ && b.end_ >= a.start_;
}

SizesInterval SizesInterval::unionOverlapingIntervals(const SizesInterval& a, const SizesInterval& b) {
    if (a.empty_) return b;
    if (b.empty_) return a;
    if (!isOverlap(a, b)) return {};
    return {std::min(a.start_, b.start_), std::max(a.end_, b.end_)};
}

SizesInterval SizesInterval::intersectIntervals(const SizesInterval& a, const SizesInterval& b) {
    if (a.empty_ || b.empty_) return {};
    const std::size_t start = std::max(a.start_, b.start_);
    const std::size_t end = std::min(a.end_, b.end_);
    return safeConstruct(start, end);
}

bool operator==(const SizesInterval& a, const SizesInterval& b) {
    if (a.empty_ || b.empty_) return a.empty_ && b.empty_;
    return a.start_ == b.start_ && a.end_ == b.end_;
}

bool operator<(const SizesInterval& a, const SizesInterval& b) {
    if (a.start_ != b.start_) return a.start_ < b.start_;
    return a.end_ < b.end_;
}

}  // namespace math
