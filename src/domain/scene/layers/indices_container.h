#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <boost/container/flat_set.hpp>

#include "common/guid.h"
#include "domain/scene/layers/frames_interval.h"

namespace domain::scene::layers::index {

// An ordered set of frame indices, without duplicates.
class FramesIndices {
public:
    FramesIndices() = default;
    FramesIndices(std::initializer_list<std::uint64_t> frames) : frames_(frames) {}
    // Every frame of interval (none for an invalid interval).
    explicit FramesIndices(const FramesInterval& interval);
    // The frames of a range, sorted, each once.
    template <class It>
    FramesIndices(It first, It last) : frames_(first, last) {}

    std::size_t size() const { return frames_.size(); }
    bool empty() const { return frames_.empty(); }
    // The smallest and largest frame; the set must not be empty.
    std::uint64_t first() const { return *frames_.begin(); }
    std::uint64_t last() const { return *frames_.rbegin(); }
    auto begin() const { return frames_.begin(); }
    auto end() const { return frames_.end(); }
    bool operator==(const FramesIndices&) const = default;

private:
    boost::container::flat_set<std::uint64_t> frames_;
};

// A selection of timeline cells: layers or folders, each with its selected frames.
class IndicesContainer {
public:
    struct Item {
        Guid id;
        FramesIndices frames;
        bool operator==(const Item&) const = default;
    };

    IndicesContainer() = default;
    // Every id with the same frames.
    IndicesContainer(const std::vector<Guid>& ids, const FramesIndices& frames);

    const std::vector<Item>& items() const { return items_; }
    std::vector<Item>& items() { return items_; }
    bool empty() const { return items_.empty(); }
    // The interval the frames of all items cover; unset when there is no frame.
    FramesInterval framesInterval() const;
    // Two selections differ in the number of entries, an id or the frames of an entry.
    bool operator==(const IndicesContainer&) const = default;

private:
    std::vector<Item> items_;
};

}  // namespace domain::scene::layers::index
