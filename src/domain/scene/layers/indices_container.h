#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "common/guid.h"
#include "domain/scene/layers/frames_interval.h"

namespace domain::scene::layers::index {

// An ascending set of frames without duplicates, kept in one contiguous vector. The range
// preconditions throw layers::Exception with the failed condition ("min <= max",
// "min < max"): scripts reach them with any numbers.
class FramesIndices {
public:
    using const_iterator = std::vector<std::uint64_t>::const_iterator;

    FramesIndices() = default;
    FramesIndices(std::initializer_list<std::uint64_t> frames);
    // Every frame of interval; an interval without frames gives none (unchecked).
    explicit FramesIndices(const FramesInterval& interval);
    // The frames of a range, each once.
    template <class It>
    FramesIndices(It first, It last) : frames_(first, last) {
        normalize();
    }

    // Every frame of [min, max].
    static FramesIndices fromRange(std::uint64_t min, std::uint64_t max);
    // Every frame of [min, max).
    static FramesIndices fromRangeHalfOpen(std::uint64_t min, std::uint64_t max);

    // Inserts frame at its sorted place unless present.
    void add(std::uint64_t frame);
    // Keeps the n smallest frames.
    void shrink(std::size_t n);
    bool empty() const { return frames_.empty(); }
    std::size_t size() const { return frames_.size(); }
    bool contains(std::uint64_t frame) const;
    // Smallest and greatest frame; 0 for an empty set.
    std::uint64_t first() const { return frames_.empty() ? 0 : frames_.front(); }
    std::uint64_t last() const { return frames_.empty() ? 0 : frames_.back(); }
    // The i-th smallest frame, unchecked.
    std::uint64_t operator[](std::size_t i) const { return frames_[i]; }
    // The i-th smallest frame; std::out_of_range past the end.
    std::uint64_t at(std::size_t i) const;
    // Drops the frames outside [min, max].
    void clamp(std::uint64_t min, std::uint64_t max);
    void clamp(std::uint64_t max) { clamp(0, max); }
    // Drops the frames outside [min, max).
    void clampHalfOpen(std::uint64_t min, std::uint64_t max);
    void clampHalfOpen(std::uint64_t max) { clampHalfOpen(0, max); }
    // No gap between the first and the last frame (true when empty).
    bool isContinuous() const;

    const_iterator begin() const { return frames_.begin(); }
    const_iterator end() const { return frames_.end(); }
    const std::vector<std::uint64_t>& frames() const { return frames_; }
    bool operator==(const FramesIndices&) const = default;

private:
    void normalize();
    std::vector<std::uint64_t> frames_;
};

// The frames in both sets.
FramesIndices intersectIndices(const FramesIndices& l, const FramesIndices& r);
// The frames in either set.
FramesIndices unionIndices(const FramesIndices& l, const FramesIndices& r);
// The maximal runs of consecutive frames, ascending.
std::vector<FramesInterval> toIntervals(const FramesIndices& indices);

// One timeline cell.
struct CellIndex {
    // Signed frame; -1 means no frame.
    std::int32_t frame_index = -1;
    // The layer or folder.
    Guid item_id;
    bool operator==(const CellIndex&) const = default;
};

// One item with its frames.
struct ItemIndices {
    Guid item_id;
    FramesIndices frames_indices;
    bool operator==(const ItemIndices&) const = default;
};

// The same frames on several items (duplicates allowed, in insertion order).
class RectIndicesContainer {
public:
    RectIndicesContainer() = default;
    RectIndicesContainer(std::vector<Guid> itemIds, FramesIndices frames)
        : item_ids(std::move(itemIds)), frames_indices(std::move(frames)) {}

    const std::vector<Guid>& itemIds() const { return item_ids; }
    void setItemIds(std::vector<Guid> ids) { item_ids = std::move(ids); }
    const FramesIndices& framesIndices() const { return frames_indices; }
    void setFramesIndices(FramesIndices frames) { frames_indices = std::move(frames); }
    // Appends id, also when already listed.
    void addItemId(const Guid& id) { item_ids.push_back(id); }
    // Whether id is listed (the frames are not consulted).
    bool contains(const Guid& id) const;

    std::vector<Guid> item_ids;
    FramesIndices frames_indices;
};

// Selected timeline cells: each layer or folder, ordered by id, with its frames. An item
// may hold no frame until deleteEmptyItems.
class IndicesContainer {
public:
    using Map = std::map<Guid, FramesIndices>;

    IndicesContainer() = default;
    // Each cell's frame on its item; cells without frame or item are skipped.
    explicit IndicesContainer(const std::vector<CellIndex>& cells);
    // Every id with the same frames.
    IndicesContainer(const std::vector<Guid>& ids, const FramesIndices& frames);
    // Every id with the frames first..last.
    IndicesContainer(const std::vector<Guid>& ids, std::uint64_t first, std::uint64_t last);

    // One cell per item and frame, items in order, frames ascending.
    std::vector<CellIndex> cellIndices() const;
    std::vector<ItemIndices> itemsIndices() const;
    // The item's frames; empty for an absent item.
    FramesIndices itemIndices(const Guid& id) const;
    // The union of all items' frames (below sizeLimit for the second form).
    FramesIndices allFrameIndices() const;
    FramesIndices allFrameIndices(std::size_t sizeLimit) const;
    // Adds frames to every present item.
    void addFrameIndices(const FramesIndices& frames);
    // Unites other into this, item by item.
    void add(const IndicesContainer& other);
    void addItem(const ItemIndices& item);
    std::vector<Guid> itemIds() const;
    // No item at all (an item without frames counts as one).
    bool isEmpty() const { return items_.empty(); }
    bool empty() const { return items_.empty(); }
    // Every item's frames become first..last.
    void setFrameIndices(std::uint64_t first, std::uint64_t last);
    // {first, last} of the union; {0, 0} when the union is empty.
    FramesInterval framesInterval() const;
    // As framesInterval() with the end below sizeLimit; no range when sizeLimit is 0.
    FramesInterval framesInterval(std::size_t sizeLimit) const;
    RectIndicesContainer rect() const;
    void deleteEmptyItems();

    const Map& items() const { return items_; }
    Map& items() { return items_; }
    bool operator==(const IndicesContainer&) const = default;

private:
    Map items_;
};

}  // namespace domain::scene::layers::index
