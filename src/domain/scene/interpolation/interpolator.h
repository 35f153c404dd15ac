#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "domain/scene/layers/special.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::layers {
struct Layers;
}

namespace domain::scene::interpolation {

class Update;
class Data_cluster;
struct Relax_settings;

// The argument of an extra processing step of the interpolation.
struct Ext_processing_args {
    // The animation being interpolated.
    model::Animation_frames* animation = nullptr;
};

// Fills the frames of one additive layer's animation from its roots and keys.
//
// The key interpolation is not built yet: every Animation data is a root at every frame
// the layers cover, so interpolating keeps every value and undo restores them exactly.
class Interpolator {
public:
    using RootLists = std::vector<std::vector<int>>;
    using ExtProcessing = std::function<void(Ext_processing_args&&)>;

    // Rebuilds the root lists from the layers' frame count and the topology's Animation data.
    void reload(const std::vector<std::byte>& settings, const layers::Layers& layers, const Update& update,
                const model::Topology& topology, const Data_cluster& dataClusters, const Relax_settings& relaxSettings,
                bool flag);
    // Recomputes the frames of animation; runs the extra steps when level is not negative
    // and clears the modified flag.
    void interpolate(const model::Topology& topology, const Update& update, const std::vector<std::byte>& settings,
                     const layers::Layers& layers, const layers::special::VelocitiesForInterpolator& velocities,
                     const model::Data_value_storage& statics, model::Animation_frames& animation, float epsilon,
                     const Relax_settings& relaxSettings, int level);

    // For every frame covered, the indices among Animation data of that frame's roots.
    const RootLists& getRootLists() const { return rootLists; }
    bool isModified() const { return modified; }
    void setModified() { modified = true; }
    // Number of reload and interpolate calls so far; lets tests see which steps ran.
    std::uint64_t reloadCount() const { return reloads; }
    std::uint64_t interpolateCount() const { return interpolations; }
    // First frame and end frame (exclusive) of the last interpolation.
    int beginFrame() const { return begin; }
    int endFrame() const { return end; }
    // Appends an extra step run before (before true) or after the frames are evaluated.
    void addExtProcessing(ExtProcessing step, bool before);

private:
    RootLists rootLists;
    bool modified = false;
    int begin = 0;
    int end = 0;
    std::uint64_t reloads = 0;
    std::uint64_t interpolations = 0;
    std::vector<ExtProcessing> beforeSteps;
    std::vector<ExtProcessing> afterSteps;
};

}  // namespace domain::scene::interpolation
