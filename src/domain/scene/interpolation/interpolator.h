#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/interpolation/frame_cache.h"
#include "domain/scene/interpolation/inter_frame_node.h"
#include "domain/scene/interpolation/interpolator_steps.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"
#include "rig_engine/inter_graph.h"

namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

class Update;
class Data_cluster;
struct Relax_settings;
class Interpolator;

// The argument of an extra processing step of the interpolation.
struct Ext_processing_args {
    const model::Topology* topology = nullptr;
    const Update* update = nullptr;
    // The static setting values.
    const std::vector<std::byte>* settings = nullptr;
    const layers::Layers* layers = nullptr;
    const model::Data_value_storage* statics = nullptr;
    // The animation being interpolated.
    model::Animation_frames* animation = nullptr;
    // First frame and end frame (excluded) of the interpolated range.
    const std::pair<int, int>* frames = nullptr;
    const layers::special::VelocitiesForInterpolator* tangents = nullptr;
    const Interpolator* interpolator = nullptr;
};

// Evaluates an additive layer's whole animation from the keys of its layers: values between
// keys, the compiled rig at every frame, relaxation, the Euler and periodic filters and the
// offsets of repeating cycles. A plain value: copyable and movable member by member; it
// keeps no reference to the scene.
class Interpolator {
public:
    using RootLists = std::vector<std::vector<int>>;
    using ExtProcessing = std::function<void(Ext_processing_args&&)>;
    using Tangents = layers::special::VelocitiesForInterpolator;

    // Evaluation order: per frame the rig functions, then groups of inters, level by level.
    std::vector<rig_engine::Level> levels;
    // The prepared layers of the evaluated range.
    Layout layout;
    // One cache per frame of the unbounded layout (index = frame).
    std::vector<Frame_cache> full_frame_caches;
    // One cache per frame of layout's range (index = frame − its first frame).
    std::vector<Frame_cache> frame_caches;
    // Quasi caches over layout's range.
    std::vector<Frame_cache> quasi_frame_caches;
    // Per absolute frame, the Animation ranks of the data that are inputs there.
    RootLists animation_roots;
    // The between-keys nodes, sorted by data and first key.
    std::vector<Inter_frame_node> inters;
    // Per absolute frame, the Animation ranks of the data no rig function writes.
    RootLists animation_roots_no_inters;
    // The last result of the rig graph before physics, for the incremental path.
    model::Animation_frames graph_animation;
    // The last result after physics, for the incremental path.
    model::Animation_frames physics_animation;
    // The cached results are stale: the next interpolate in mode 3 and above runs in full.
    bool modified = false;
    // (first frame, end frame excluded) that reload evaluates; the rest keeps earlier results.
    std::optional<std::pair<int, int>> bounds;
    // Run at the start and at the end of interpolate (mode 0 and above).
    std::vector<ExtProcessing> ext_processing_before;
    std::vector<ExtProcessing> ext_processing_after;

    // Rebuilds the prepared state from the layers and sets modified. order_flag asks the
    // ordering for the offending cycle. Throws interpolation_not_a_dag and
    // interpolation_multi_write; an exception leaves the interpolator unchanged.
    void reload(const std::vector<std::byte>& settings, const layers::Layers& layers, const Update& update,
                const model::Topology& topology, const Data_cluster& dataClusters, const Relax_settings& relaxSettings,
                bool order_flag);
    // Evaluates the animation in place. mode 0: filters and cycle steps only; 1: and the rig
    // graph; 2 or negative: and relaxation; 3 and above: with physics, incremental while not
    // modified. tolerance bounds the changes the incremental path ignores. Negative modes skip
    // the extra steps. An exception leaves modified set.
    void interpolate(const model::Topology& topology, const Update& update, const std::vector<std::byte>& settings,
                     const layers::Layers& layers, const Tangents& tangents, const model::Data_value_storage& statics,
                     model::Animation_frames& animation, float tolerance, const Relax_settings& relaxSettings,
                     int mode);

    // Full evaluation of the layout's frames.
    void apply_graph(const model::Topology& topology, const Update& update, const Tangents& tangents,
                     const model::Data_value_storage& statics, model::Animation_frames& animation) const;
    // Incremental evaluation against previous, the last graph result; previous is left
    // holding the old results with the new roots. Returns the frames whose values changed.
    std::vector<int> apply_graph(const model::Topology& topology, const Update& update, const Tangents& tangents,
                                 const model::Data_value_storage& statics, model::Animation_frames& animation,
                                 model::Animation_frames& previous, float tolerance) const;
    // Fills only the values between keys.
    void apply_graph_at_only_inter_frames(const model::Topology& topology, const Tangents& tangents,
                                          model::Animation_frames& animation) const;
    void apply_euler_filter(const model::Topology& topology, model::Animation_frames& animation,
                            const layers::Layers& layers) const;
    // Relaxes every frame of frames; unless relax_only, then reruns the rig functions the
    // relaxation affected.
    void apply_physics(const std::vector<int>& frames, const model::Data_value_storage& statics,
                       model::Animation_frames& animation, const std::vector<std::byte>& settings,
                       const layers::Layers& layers, const model::Topology& topology, const Update& update,
                       const Relax_settings& relaxSettings, bool relax_only) const;
    // Whether interpolation produces the data's value at frame. std::runtime_error
    // "data({}) not found" for an unknown data.
    bool is_active_data(const model::Topology& topology, const common::GenericId<model::Data>& data, int frame) const;

    // For every frame covered, the Animation ranks of that frame's roots.
    const RootLists& getRootLists() const { return animation_roots; }
    bool isModified() const { return modified; }
    void setModified() { modified = true; }
    // Number of reload and interpolate calls so far; lets tests see which steps ran.
    std::uint64_t reloadCount() const { return reloads_; }
    std::uint64_t interpolateCount() const { return interpolations_; }
    // First frame and end frame (exclusive) of the interpolated range.
    int beginFrame() const { return layout.frames.first; }
    int endFrame() const { return layout.frames.second; }
    // Appends an extra step run before (before true) or after the frames are evaluated.
    void addExtProcessing(ExtProcessing step, bool before);

private:
    void evaluate(const model::Topology& topology, const Update& update, const std::vector<std::byte>& settings,
                  const layers::Layers& layers, const Tangents& tangents, const model::Data_value_storage& statics,
                  model::Animation_frames& animation, float tolerance, const Relax_settings& relaxSettings, int mode);
    // The incremental step of mode 3 and above. Evaluates inside graph_animation, so that
    // only the frames the change reaches are written, and leaves all three animations as the
    // incremental apply_graph followed by the copies of interpolate would.
    void evaluate_incremental(const model::Topology& topology, const Update& update,
                              const std::vector<std::byte>& settings, const layers::Layers& layers,
                              const Tangents& tangents, const model::Data_value_storage& statics,
                              model::Animation_frames& animation, float tolerance, const Relax_settings& relaxSettings);

    Euler_filter_memo euler_memo_;
    std::uint64_t reloads_ = 0;
    std::uint64_t interpolations_ = 0;
};

}  // namespace domain::scene::interpolation
