#include "domain/scene/layers/indices_container.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/layers/exception.h"

namespace domain::scene::layers::index {

namespace {
void require(bool condition, const char* text) {
    if (!condition) {
        throw Exception(text);
    }
}
}  // namespace

FramesIndices::FramesIndices(std::initializer_list<std::uint64_t> frames) : frames_(frames) {
    normalize();
}

FramesIndices::FramesIndices(const FramesInterval& interval) {
    if (interval.start <= interval.end && interval.isValid()) {
        frames_.reserve(interval.end - interval.start + 1);
        for (auto frame = interval.start;; ++frame) {
            frames_.push_back(frame);
            if (frame == interval.end) break;
        }
    }
}

void FramesIndices::normalize() {
    std::sort(frames_.begin(), frames_.end());
    frames_.erase(std::unique(frames_.begin(), frames_.end()), frames_.end());
}

FramesIndices FramesIndices::fromRange(std::uint64_t min, std::uint64_t max) {
    require(min <= max, "min <= max");
    FramesIndices result;
    result.frames_.reserve(max - min + 1);
    for (auto frame = min;; ++frame) {
        result.frames_.push_back(frame);
        if (frame == max) break;
    }
    return result;
}

FramesIndices FramesIndices::fromRangeHalfOpen(std::uint64_t min, std::uint64_t max) {
    require(min < max, "min < max");
    return fromRange(min, max - 1);
}

void FramesIndices::add(std::uint64_t frame) {
    auto at = std::lower_bound(frames_.begin(), frames_.end(), frame);
    if (at == frames_.end() || *at != frame) {
        frames_.insert(at, frame);
    }
}

void FramesIndices::shrink(std::size_t n) {
    if (n < frames_.size()) {
        frames_.resize(n);
    }
}

bool FramesIndices::contains(std::uint64_t frame) const {
    return std::binary_search(frames_.begin(), frames_.end(), frame);
}

std::uint64_t FramesIndices::at(std::size_t i) const {
    if (i >= frames_.size()) {
        throw std::out_of_range(
            fmt::format("[FramesIndices::at] out of range. size: {}, index: {}", frames_.size(), i));
    }
    return frames_[i];
}

void FramesIndices::clamp(std::uint64_t min, std::uint64_t max) {
    require(min <= max, "min <= max");
    auto low = std::lower_bound(frames_.begin(), frames_.end(), min);
    auto high = std::upper_bound(low, frames_.end(), max);
    frames_.erase(high, frames_.end());
    frames_.erase(frames_.begin(), low);
}

void FramesIndices::clampHalfOpen(std::uint64_t min, std::uint64_t max) {
    require(min < max, "min < max");
    clamp(min, max - 1);
}

bool FramesIndices::isContinuous() const {
    return frames_.empty() || last() - first() + 1 == frames_.size();
}

FramesIndices intersectIndices(const FramesIndices& l, const FramesIndices& r) {
    std::vector<std::uint64_t> out;
    std::set_intersection(l.begin(), l.end(), r.begin(), r.end(), std::back_inserter(out));
    return FramesIndices(out.begin(), out.end());
}

FramesIndices unionIndices(const FramesIndices& l, const FramesIndices& r) {
    std::vector<std::uint64_t> out;
    out.reserve(l.size() + r.size());
    std::set_union(l.begin(), l.end(), r.begin(), r.end(), std::back_inserter(out));
    return FramesIndices(out.begin(), out.end());
}

std::vector<FramesInterval> toIntervals(const FramesIndices& indices) {
    std::vector<FramesInterval> runs;
    for (auto frame : indices) {
        if (!runs.empty() && runs.back().end + 1 == frame) {
            runs.back().end = frame;
        } else {
            runs.push_back({frame, frame});
        }
    }
    return runs;
}

bool RectIndicesContainer::contains(const Guid& id) const {
    return std::find(item_ids.begin(), item_ids.end(), id) != item_ids.end();
}

IndicesContainer::IndicesContainer(const std::vector<CellIndex>& cells) {
    for (const auto& cell : cells) {
        if (cell.frame_index == -1 || cell.item_id.isNull()) {
            continue;
        }
        items_[cell.item_id].add(static_cast<std::uint64_t>(cell.frame_index));
    }
}

IndicesContainer::IndicesContainer(const std::vector<Guid>& ids, const FramesIndices& frames) {
    for (const auto& id : ids) {
        items_[id] = frames;
    }
}

IndicesContainer::IndicesContainer(const std::vector<Guid>& ids, std::uint64_t first, std::uint64_t last)
    : IndicesContainer(ids, FramesIndices::fromRange(first, last)) {}

std::vector<CellIndex> IndicesContainer::cellIndices() const {
    std::vector<CellIndex> cells;
    for (const auto& [id, frames] : items_) {
        for (auto frame : frames) {
            cells.push_back({static_cast<std::int32_t>(frame), id});
        }
    }
    return cells;
}

std::vector<ItemIndices> IndicesContainer::itemsIndices() const {
    std::vector<ItemIndices> items;
    items.reserve(items_.size());
    for (const auto& [id, frames] : items_) {
        items.push_back({id, frames});
    }
    return items;
}

FramesIndices IndicesContainer::itemIndices(const Guid& id) const {
    auto found = items_.find(id);
    return found == items_.end() ? FramesIndices() : found->second;
}

FramesIndices IndicesContainer::allFrameIndices() const {
    FramesIndices all;
    for (const auto& [id, frames] : items_) {
        all = unionIndices(all, frames);
    }
    return all;
}

FramesIndices IndicesContainer::allFrameIndices(std::size_t sizeLimit) const {
    auto all = allFrameIndices();
    if (sizeLimit == 0) {
        return {};
    }
    all.clamp(sizeLimit - 1);
    return all;
}

void IndicesContainer::addFrameIndices(const FramesIndices& frames) {
    for (auto& [id, own] : items_) {
        own = unionIndices(own, frames);
    }
}

void IndicesContainer::add(const IndicesContainer& other) {
    for (const auto& [id, frames] : other.items_) {
        auto& own = items_[id];
        own = unionIndices(own, frames);
    }
}

void IndicesContainer::addItem(const ItemIndices& item) {
    auto& own = items_[item.item_id];
    own = unionIndices(own, item.frames_indices);
}

std::vector<Guid> IndicesContainer::itemIds() const {
    std::vector<Guid> ids;
    ids.reserve(items_.size());
    for (const auto& [id, frames] : items_) {
        ids.push_back(id);
    }
    return ids;
}

void IndicesContainer::setFrameIndices(std::uint64_t first, std::uint64_t last) {
    const auto frames = FramesIndices::fromRange(first, last);
    for (auto& [id, own] : items_) {
        own = frames;
    }
}

FramesInterval IndicesContainer::framesInterval() const {
    const auto all = allFrameIndices();
    return {all.first(), all.last()};
}

FramesInterval IndicesContainer::framesInterval(std::size_t sizeLimit) const {
    if (sizeLimit == 0) {
        return {};
    }
    const auto all = allFrameIndices();
    return {all.first(), std::min<std::uint64_t>(all.last(), sizeLimit - 1)};
}

RectIndicesContainer IndicesContainer::rect() const {
    return {itemIds(), allFrameIndices()};
}

void IndicesContainer::deleteEmptyItems() {
    std::erase_if(items_, [](const auto& item) { return item.second.empty(); });
}

}  // namespace domain::scene::layers::index
