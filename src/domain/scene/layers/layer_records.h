#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <boost/container/flat_map.hpp>

#include "common/generic_id.h"
#include "common/math/rotation.h"
#include "domain/scene/layers/general_interpolator_type.h"
#include "domain/scene/layers/layer_frame.h"

namespace domain::scene::model {
struct Data;
}

namespace domain::scene::layers {

// Object rank (position in the topology's object sequence) to the bytes of that object's
// Animation settings, one per setting at its rank among them.
using SettingsValues = boost::container::flat_map<std::int32_t, std::vector<std::byte>>;

// A velocity in value units per frame; empty when none is set.
using VelocityValue = std::variant<std::monostate, bool, int, float, Eigen::Vector3f, math::Rotation, Eigen::Vector4f>;
// Data to its (arriving, leaving) velocities at a key.
using Velocities = std::map<common::GenericId<model::Data>, std::pair<VelocityValue, VelocityValue>>;

// Default weight of key velocities: the float just below the one nearest to 1/3.
inline const float kDefaultVelocityWeight = std::bit_cast<float>(std::uint32_t{0x3EAAAAAA});

namespace layout {
// What a key and an interval share.
struct Common {
    LayerFrame::IKFKType ik_fk = LayerFrame::IKFKType::GLOBAL;
    LayerFrame::Fixation fixation = LayerFrame::Fixation::FREE;
    bool operator==(const Common&) const = default;
};
// The layout part of a key.
struct Key {
    Common common;
    LayerFrame::TangentsType tangents = LayerFrame::TangentsType::CONTINUOUS;
    LayerFrame::Label label = LayerFrame::noLabel;
};
// The layout part of an interval.
struct Interval {
    Common common;
    GeneralInterpolatorType interpolation = GeneralInterpolatorType::STEP;
};
}  // namespace layout

namespace layer {
// A key of a layer.
struct Key : layout::Key {
    Velocities velocities;
    // Animation setting bytes at the key frame.
    SettingsValues settingsValues;
    float left_weight_velocity = kDefaultVelocityWeight;
    float right_weight_velocity = kDefaultVelocityWeight;
};
// The interval after a key, up to the next key.
struct Interval : layout::Interval {
    // Animation setting bytes along the interval.
    SettingsValues settingsValues;
    // Free text for the AI interpolation type.
    std::string description_for_ai_interpolation;
};
// What a layer stores at a key frame: the key and the interval that follows it.
struct Section {
    Key key;
    Interval interval;
};
// The effective state of a layer at one frame.
struct Cell {
    // Present only at a key frame.
    std::optional<Key> key;
    Interval interval;
};
}  // namespace layer

}  // namespace domain::scene::layers
