#pragma once

#include <functional>
#include <unordered_map>
#include <utility>
#include <variant>

#include <Eigen/Core>
#include <boost/functional/hash.hpp>

#include "common/math/rotation.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::model {
struct Data;
}

namespace domain::scene::interpolation {

struct Inter_frame_node;
struct Layout;
struct Zoom;

// A user tangent on one side of a key; monostate for none. A value type reads only its own
// alternative.
using Tangent_value = std::variant<std::monostate, bool, int, float, Eigen::Vector3f, math::Rotation, Eigen::Vector4f>;

// The user's key tangents by (data index among the Animation data, frame): (incoming, outgoing).
using User_tangents =
    std::unordered_map<std::pair<int, int>, std::pair<Tangent_value, Tangent_value>, boost::hash<std::pair<int, int>>>;

// Fills the frames of one data between the keys of node, in place. rank is the data's rank in
// its value type's arrays. Throws std::out_of_range for a layer, cycle, offset row or frame
// outside its container; frames written before stay written.
void apply_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                       const User_tangents& tangents, model::Animation_frames& frames);

// Evaluates node's keys in the timing of source and writes the destination frames of the
// timeline that zoom stretches source into. Copy nodes are left alone.
void apply_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                       const User_tangents& tangents, const model::Animation_frames& source, const Zoom& zoom,
                       model::Animation_frames& destination);

// Copies the frames of a cycle's copy node within an animation that zoom has stretched, so
// that the repetitions show the zoomed frames of the source period (with the cycle's offset
// where the data takes one). Frames whose copy would fall outside the animation are skipped.
void apply_copy_inter_frame(int rank, const model::Data& data, const Inter_frame_node& node, const Layout& layout,
                            const Zoom& zoom, model::Animation_frames& frames);

}  // namespace domain::scene::interpolation
