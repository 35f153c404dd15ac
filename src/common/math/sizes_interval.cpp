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

SizesInterval::SizesInterval(std::size_t start, std::size_t end) : m_start(start), m_end(end), m_empty(false) {
    if (start > end) [[unlikely]] {
        logging::checkFailed(VK_LOG_INFO_HERE, "_start <= _end", invalidIntervalText(start, end));
    }
}

std::size_t SizesInterval::size() const {
    return m_empty ? 0 : m_end - m_start + 1;
}

bool SizesInterval::contains(std::size_t i) const {
    return !m_empty && insideIntervalInclusive(i);
}

bool SizesInterval::insideIntervalInclusive(std::size_t i) const {
    return m_start <= i && i <= m_end;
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
    if (a.m_empty || b.m_empty) return false;
    return a.m_end >= b.m_start && b.m_end >= a.m_start;
}

SizesInterval SizesInterval::unionOverlapingIntervals(const SizesInterval& a, const SizesInterval& b) {
    if (a.m_empty) return b;
    if (b.m_empty) return a;
    if (!isOverlap(a, b)) return {};
    return {std::min(a.m_start, b.m_start), std::max(a.m_end, b.m_end)};
}

SizesInterval SizesInterval::intersectIntervals(const SizesInterval& a, const SizesInterval& b) {
    if (a.m_empty || b.m_empty) return {};
    const std::size_t start = std::max(a.m_start, b.m_start);
    const std::size_t end = std::min(a.m_end, b.m_end);
    return safeConstruct(start, end);
}

bool operator==(const SizesInterval& a, const SizesInterval& b) {
    if (a.m_empty || b.m_empty) return a.m_empty && b.m_empty;
    return a.m_start == b.m_start && a.m_end == b.m_end;
}

bool operator<(const SizesInterval& a, const SizesInterval& b) {
    if (a.m_start != b.m_start) return a.m_start < b.m_start;
    return a.m_end < b.m_end;
}

}  // namespace math
