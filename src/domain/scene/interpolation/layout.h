#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/generic_id.h"
#include "common/guid.h"
#include "domain/scene/layers/general_interpolator_type.h"
#include "domain/scene/layers/layer_frame.h"

namespace domain::scene::model {
class Topology;
struct Data;
}  // namespace domain::scene::model
namespace domain::scene::layers {
class Layer;
struct Layers;
}  // namespace domain::scene::layers

namespace domain::scene::interpolation {

struct Offset;

// Interpolation type of a layout key that opens a cycle zone; it has no text name.
inline constexpr GeneralInterpolatorType kCycleMarker = GeneralInterpolatorType::NONE;

// A key of a prepared layer or cycle: what decides how the frames after it are computed.
struct Key {
    int frame = 0;
    // Type of the interval starting here, as set on the layer.
    GeneralInterpolatorType interpolation = GeneralInterpolatorType::STEP;
    // FIXED when the next key lies on the next frame, else interpolation.
    GeneralInterpolatorType effective_interpolation = GeneralInterpolatorType::STEP;
    // BEZIER when the next key lies on the next frame, else interpolation.
    GeneralInterpolatorType quasi_interpolation = GeneralInterpolatorType::STEP;
    LayerFrame::IKFKType key_ik_fk = LayerFrame::IKFKType::GLOBAL;
    LayerFrame::Fixation key_fixation = LayerFrame::Fixation::FREE;
    LayerFrame::IKFKType interval_ik_fk = LayerFrame::IKFKType::GLOBAL;
    LayerFrame::Fixation interval_fixation = LayerFrame::Fixation::FREE;
    // The key a cycle inserts at the last frame of its zone.
    bool cycle_end = false;
    bool is_first = false;
    bool is_last = false;
    // 1 − the key's left weight velocity.
    float left_weight = 0.f;
    // The key's right weight velocity.
    float right_weight = 0.f;

    friend bool operator==(const Key&, const Key&) = default;
};

// A prepared cycle: [start, end) is the zone it fills, [active_first, active_end) the
// pattern that repeats (frames).
struct Cycle {
    int start = 0;
    int end = 0;
    int active_first = 0;
    int active_end = 0;
    // The keys of the pattern.
    std::vector<Key> keys;
    // Shared with the layer's cycle; null without an offset.
    std::shared_ptr<Offset> offset;

    friend bool operator==(const Cycle&, const Cycle&) = default;
};

inline bool cycle_with_offset(const Cycle& cycle) {
    return cycle.offset != nullptr;
}

// A prepared layer: keys ascending by frame (never empty), cycles ascending by start.
struct Layer {
    Guid id;
    std::vector<Key> keys;
    std::vector<Cycle> cycles;

    friend bool operator==(const Layer&, const Layer&) = default;
};

// Every prepared layer; a layer's position here is its layer index in the interpolation.
struct Layout {
    std::vector<Layer> layers;
    // Per model object (by rank), the index of the layer holding it; 0 for objects on none.
    std::vector<int> object_layers;
    // First frame and end frame (excluded) covered by the layers.
    std::pair<int, int> frames{0, 0};

    friend bool operator==(const Layout&, const Layout&) = default;
};

// The state of one layout layer at one frame.
struct Cell {
    // An LayerFrame::IKFKType value.
    std::uint8_t kinematics = 0;
    // A LayerFrame::Fixation value.
    std::uint8_t fixation = 0;
    // A GeneralInterpolatorType value.
    std::uint8_t interpolation = 0;
    // 1 when the frame is computed like a key frame.
    std::uint8_t key = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

Layer generate_layer(const layers::Layer& layer);
// Throws std::runtime_error "id not found: {}" for an object of a layer the topology lacks.
Layout generate_layout(const layers::Layers& layers, const model::Topology& topology);

// The layer cut to the frames [first, end) without breaking splines; unchanged without bounds.
Layer apply_bounds(Layer layer, const std::optional<std::pair<int, int>>& bounds);
Layout apply_bounds(Layout layout, const std::optional<std::pair<int, int>>& bounds);

// (first frame, end frame) of the layer's keys and cycles.
std::pair<int, int> get_bounds(const Layer& layer);
// As above, with a for a layer starting at its first key and b for one ending at its last.
std::pair<int, int> get_bounds(const Layer& layer, int a, int b);
// Over a non-empty vector: the least first frame and the greatest end frame.
std::pair<int, int> get_bounds(const std::vector<Layer>& layers);
std::pair<int, int> get_bounds(const std::vector<Layer>& layers, int a, int b);

// One cell per layout layer at frame; frame lies at or after each layer's first key.
std::vector<Cell> generate_cut(int frame, const Layout& layout);

}  // namespace domain::scene::interpolation

namespace domain::scene {
// The Animation data of the layer's objects: objects in the layer's set order, each
// object's data in the order of the topology's index by owner.
std::vector<common::GenericId<model::Data>> datas_per_layer(const model::Topology& topology,
                                                            const layers::Layer& layer);
}  // namespace domain::scene
