#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/state.h"

namespace domain::scene::layers {
struct Layers;
}
namespace domain::scene::model {
class Topology;
}
namespace domain::scene::interpolation {
class Interpolator;
class Update;
struct Relax_settings;
}  // namespace domain::scene::interpolation

// Time stretch: resampling the frames of a source range onto a range of another length
// through a time zoom, for the timeline's stretch tool, stretched playback and export.
namespace domain::scene {

class Scene;

// The source frame shown at target frame: the truncated inverse zoom position clamped to
// [0, count - 1].
unsigned stretched_frame_no(const interpolation::Zoom& zoom, int frame, int count);

// zoom.size new frames: each a copy of its source frame, with every interpolated data
// recomputed between keys at the zoomed times. std::out_of_range for an empty source or a node
// of an unknown data rank.
model::Animation_frames stretch(const interpolation::Zoom& zoom, const interpolation::Interpolator& interpolator,
                                const model::Animation_frames& source, const model::Topology& topology);
// As above; with run_update, the rig (and with relax, the relaxation) then runs on every new
// frame with the functions active at its source frame. settings are the static setting values.
model::Animation_frames stretch(const interpolation::Zoom& zoom, const model::Data_value_storage& statics,
                                const std::vector<std::byte>& settings, const layers::Layers& layers,
                                const interpolation::Update& update, const interpolation::Interpolator& interpolator,
                                const model::Animation_frames& source, const model::Topology& topology,
                                const interpolation::Relax_settings& relax_settings, bool relax, bool run_update);
// The scene's current animation stretched, the rig always run on the new frames.
model::Animation_frames stretch(const interpolation::Zoom& zoom, const Scene& scene, bool relax);

// A linear stretch of the scene's result for playback, through the additive layers' stretch
// data (cycles' copies repeated in the zoomed timing).
model::Animation_frames stretch_to_play(const interpolation::Zoom& zoom, const Scene& scene, bool relax);
// zoom.size + 1 frames, each the pose of the last key (of the listed layout layers) reached
// at its position. Without marked keys every frame shows the frame at zoom.first, clamped into
// the animation. std::out_of_range for a layer index outside the layout or an empty animation.
model::Animation_frames stretch_to_play(const interpolation::Zoom& zoom, const std::vector<int>& layers,
                                        const Scene& scene);

// The shaping function of the in and out modes (0 uniform, 1 slow, 2 fast).
std::function<float(float)> make_stretch_fn(const State::Stretch& stretch);
// The shaping function that moves the normalised source position center to center + offset
// (both in [0, 1], a broken invariant otherwise). std::invalid_argument when center + offset is
// 0 or 1.
std::function<float(float)> make_stretch_fn(const State::Stretch& stretch, float center, float offset);

namespace frames::detail {
// The index of the quasi frame cache that the rig of target frame x is selected from; -1 when
// the interpolator has none.
int quasi_cache_index(const interpolation::Zoom& zoom, int x, const interpolation::Interpolator& interpolator);
}  // namespace frames::detail

}  // namespace domain::scene
