#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "domain/scene/model/detail/key_hash.h"

namespace domain::scene::model::detail {

// Declares a ranked-bucket index of a container: elements are grouped by KeyFn's projection
// and numbered densely inside each group, in insertion order.
template <class Tag, class KeyFn>
struct ranked_bucket {
    using tag = Tag;
    using key_fn = KeyFn;
};

// Element of a container with N ranked-bucket indices: the element plus its rank in each.
template <class Element, std::size_t N>
struct ranked_bucket_node : Element {
    ranked_bucket_node(const Element& element) : Element(element) {}
    ranked_bucket_node(Element&& element) : Element(std::move(element)) {}

    // Position of the element in its bucket, one per ranked-bucket index.
    mutable std::uint64_t ranks[N] = {};
};

// The buckets of one ranked-bucket index. Slot is the index's position among the
// container's ranked-bucket indices (the node's rank field it owns).
template <class Node, class Key, std::size_t Slot>
class ranked_bucket_index {
public:
    using bucket_type = std::vector<const Node*>;

    // Appends node to the bucket of key; the node gets the bucket's last rank.
    void insert_into_bucket(const Key& key, const Node& node) {
        auto& bucket = buckets_[key];
        node.ranks[Slot] = bucket.size();
        bucket.push_back(&node);
    }

    // Removes the node at rank from the bucket of key and closes the gap.
    void erase_from_bucket(const Key& key, std::uint64_t rank) {
        auto found = buckets_.find(key);
        if (found == buckets_.end()) {
            throw std::out_of_range("unordered_map::at: key not found");
        }
        auto& bucket = found->second;
        bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(rank));
        for (auto i = rank; i < bucket.size(); ++i) {
            bucket[i]->ranks[Slot] = i;
        }
    }

    // Removes the nodes in doomed from the buckets of keys, closing the gaps with one pass
    // per bucket however many nodes go.
    template <class Keys, class Doomed>
    void erase_many(const Keys& keys, const Doomed& doomed) {
        for (const Key& key : keys) {
            auto found = buckets_.find(key);
            if (found == buckets_.end()) {
                continue;
            }
            auto& bucket = found->second;
            std::size_t write = 0;
            for (std::size_t read = 0; read < bucket.size(); ++read) {
                if (doomed.count(bucket[read]) != 0) {
                    continue;
                }
                bucket[write] = bucket[read];
                bucket[write]->ranks[Slot] = write;
                ++write;
            }
            bucket.resize(write);
        }
    }

    // The elements with key, in rank order; empty when none has it.
    const bucket_type& bucket(const Key& key) const {
        static const bucket_type empty;
        auto found = buckets_.find(key);
        return found == buckets_.end() ? empty : found->second;
    }

    // Moves node to the end of the bucket of newKey unless it still sits at its rank there.
    void relocate(const Key& oldKey, const Key& newKey, const Node& node) {
        auto current = buckets_.find(newKey);
        const auto rank = node.ranks[Slot];
        if (current != buckets_.end() && rank < current->second.size() && current->second[rank] == &node) {
            return;
        }
        erase_from_bucket(oldKey, rank);
        insert_into_bucket(newKey, node);
    }

    // Puts node into the bucket of key at the rank it already records (copying a container).
    void place(const Key& key, const Node& node) {
        auto& bucket = buckets_[key];
        const auto rank = node.ranks[Slot];
        if (bucket.size() <= rank) {
            bucket.resize(rank + 1, nullptr);
        }
        bucket[rank] = &node;
    }

    void clear() { buckets_.clear(); }
    void swap(ranked_bucket_index& other) noexcept { buckets_.swap(other.buckets_); }

private:
    std::unordered_map<Key, bucket_type, key_hash<Key>> buckets_;
};

}  // namespace domain::scene::model::detail
