#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include <boost/container/vector.hpp>

#include "rig_engine/not_a_dag.h"

// The evaluation order of an animation over all its frames at once: rig nodes compute data of
// one frame from data of the same frame, inter-frame nodes compute one data at some frames from
// its values at other frames, and the animation roots are given directly.
//
// Ids are plain ints: data nodes 0 … D−1 (indices in the compiled update), rig nodes 0 … R−1,
// inter-frame nodes index their list. Frame numbers are the animation's; the caller's
// frame_index maps each one to a frame position 0 … F−1 of the per-frame lists.
namespace rig_engine {

// A compressed adjacency list: the successors of source u are targets[offsets[u]] up to
// targets[offsets[u + 1]].
template <class T>
struct adjacent {
    // The successor lists of all sources, concatenated in source order.
    std::vector<T> targets;
    // One entry per source plus one; offsets[0] = 0.
    std::vector<T> offsets;

    // Number of sources; 0 while offsets has fewer than two entries.
    std::size_t size() const { return offsets.size() < 2 ? 0 : offsets.size() - 1; }
    // The successors of source.
    std::span<const T> operator[](std::size_t source) const {
        return {targets.data() + offsets[source], targets.data() + offsets[source + 1]};
    }
};

// The compressed form of one successor list per source, in source order.
adjacent<int> make_adjacent(const std::vector<std::vector<int>>& lists);

// One interpolation task: the values of one data at some frames from its values at others.
struct Inter_frame_node {
    // The data node it reads and writes.
    int data = 0;
    // Frame numbers at which it reads data.
    std::vector<int> read_frames;
    // Frame numbers at which it writes data.
    std::vector<int> write_frames;
};

// One step of the evaluation order.
struct Level {
    // Per frame position, the rig nodes of this step in evaluation order; frames are independent.
    std::vector<std::vector<int>> rig_nodes;
    // Groups of inter-frame nodes run after the rig nodes, each group after the one before;
    // the members of one group are independent of each other.
    std::vector<std::vector<int>> inter_frame_waves;
};

// An inter-frame node writes a value that is not open or that another write claimed.
class multi_write_error : public std::runtime_error {
public:
    explicit multi_write_error(int index);
    // frame number × D + data node id (32-bit arithmetic), D the length of the first mask.
    int index;
};

// Per frame position, one flag per data node: set when the evaluation must supply the value.
using Frame_mask = boost::container::vector<bool>;

// Per frame position, the ascending data nodes given directly: the flags of masks minus the
// values the inter-frame nodes write. Empty without masks. Throws multi_write_error at the
// first write (in node and frame order) to a value not open.
std::vector<std::vector<int>> make_animation_roots(const std::vector<const Frame_mask*>& masks,
                                                   const std::vector<Inter_frame_node>& inter_frame_nodes,
                                                   std::function<int(int)> frame_index);

// Orders the whole frame graph into levels. roots: per frame position, its roots (the result of
// make_animation_roots); active_rig_nodes: per frame position, the active rig nodes (frames
// handing in one list object share the work that depends on it); inter_frame_nodes ordered by
// data; rig_outputs: rig node → data nodes it writes; data_readers: data node → rig nodes reading
// it. Throws not_a_dag when the graph cannot be ordered, carrying a cycle when find_cycle is set
// and one is found. roots and active_rig_nodes must have equal sizes.
std::vector<Level> inter_graph_topological_sort(const std::vector<std::vector<int>>& roots,
                                                const std::vector<const std::vector<int>*>& active_rig_nodes,
                                                const std::vector<Inter_frame_node>& inter_frame_nodes,
                                                const adjacent<int>& rig_outputs, const adjacent<int>& data_readers,
                                                std::function<int(int)> frame_index, bool find_cycle);

}  // namespace rig_engine
