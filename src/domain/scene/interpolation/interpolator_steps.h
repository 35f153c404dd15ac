#pragma once

// The steps of an interpolation around the values between keys: the Euler and periodic
// filters and the offsets and end poses of cycles with an offset.

#include <vector>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/frame_cache.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

class Update;

// The last inputs and results of the Euler filter per layer and data. Each result depends
// only on its input and on the result before it, so a later run reuses a result whose input
// and preceding result are bitwise unchanged, and touches only the stretch an edit reaches.
struct Euler_filter_memo {
    struct Layer {
        // Set once a run over the layer completed.
        bool valid = false;
        std::vector<int> frames;
        std::vector<int> ranks;
        // ranks × frames, row by row.
        std::vector<math::Rotation> inputs;
        std::vector<math::Rotation> results;
    };
    std::vector<Layer> layers;
};

// Keeps the Euler angles of every filtered rotation data continuous along the keys of each
// layer: each angle triple becomes the equivalent one nearest to the triple before it. With
// a memo the results are the same, bit for bit, and unchanged stretches are not computed.
void apply_euler_filter(const model::Topology& topology, model::Animation_frames& animation,
                        const layers::Layers& layers, const Layout& layout, Euler_filter_memo* memo = nullptr);

// Moves each source value of a periodic float data by whole periods to within half a period
// of the one before, so that interpolation takes the short way. rank is the data's float rank.
void apply_periodic_filter(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                           model::Animation_frames& animation);

// Refreshes the offset records of the layout's cycles with an offset from the values at
// their first and last keys, moving each end pose by as much as its start pose moved.
// caches are indexed by frame − the layout's first frame.
void update_cycles_offsets(const Update& update, model::Animation_frames& animation,
                           const model::Data_value_storage& statics, const Layout& layout,
                           const std::vector<Frame_cache>& caches);
// Writes the pose at the last key of every cycle with an offset: the first key's pose moved
// by one repetition.
void update_cycles_pose(const model::Topology& topology, model::Animation_frames& animation, const Layout& layout,
                        const std::vector<Frame_cache>& caches);

}  // namespace domain::scene::interpolation
