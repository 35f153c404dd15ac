#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "domain/scene/interpolation/inter_frame_node.h"

namespace domain::scene::interpolation::detail {

// The nodes of one group of the evaluation order, split into runs that may go in parallel.
// The periodic filter moves a node's key values by whole periods in place, and neighbouring
// nodes of one data share a key: one node would write the shared value while the other reads
// it. So all nodes of one periodic data form one run, in their order in the node list (by
// key, hence by frame); every other node runs alone.
class Node_runs {
public:
    // group: indices into inters; periodic(data rank) tells whether that data has a period.
    template <class Periodic>
    Node_runs(const std::vector<int>& group, const std::vector<Inter_frame_node>& inters, Periodic&& periodic)
        : count_(group.size()) {
        std::vector<std::size_t> chained;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (periodic(inters.at(static_cast<std::size_t>(group[i])).data)) chained.push_back(i);
        }
        // Without a periodic node every node is its own run; nothing needs storing.
        if (chained.empty()) return;
        const auto key = [&](std::size_t i) {
            const int k = group[i];
            return std::pair{inters[static_cast<std::size_t>(k)].data, k};
        };
        std::stable_sort(chained.begin(), chained.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        order_.reserve(group.size());
        ends_.reserve(group.size());
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (periodic(inters[static_cast<std::size_t>(group[i])].data)) continue;
            order_.push_back(i);
            ends_.push_back(order_.size());
        }
        for (std::size_t j = 0; j < chained.size(); ++j) {
            order_.push_back(chained[j]);
            if (j + 1 == chained.size() || key(chained[j + 1]).first != key(chained[j]).first)
                ends_.push_back(order_.size());
        }
        count_ = ends_.size();
    }

    // The number of runs.
    std::size_t size() const { return count_; }

    // Calls f with the position in the group of every node of run r, in the order to run them.
    template <class F>
    void run(std::size_t r, F&& f) const {
        if (order_.empty()) {
            f(r);
            return;
        }
        for (std::size_t j = r == 0 ? 0 : ends_[r - 1]; j < ends_[r]; ++j) f(order_[j]);
    }

private:
    std::size_t count_ = 0;
    // Group positions run by run; empty when every node runs alone.
    std::vector<std::size_t> order_;
    // The end of each run in order_.
    std::vector<std::size_t> ends_;
};

}  // namespace domain::scene::interpolation::detail
