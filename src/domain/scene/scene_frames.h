#pragma once

#include "domain/scene/frames/picker.h"
#include "domain/scene/layers/indices_container.h"

namespace domain::scene {
class Scene;
}

// The frames an edit of a scene works on: frame picking bound to the scene's current layer
// tree, its selections, its current frame and its editing state.
namespace domain::scene::frames {

// A picker over the current additive layer's tree.
Picker makePicker(const Scene& scene);

// The filter's frames sampled around the current frame (unclamped), the neighbour counts and
// the selections coming from the scene. The sampler Empty runs no filter.
layers::index::FramesIndices getFrames(const filters::Variant& filter, const samplers::Variant& sampler,
                                       const Scene& scene);
// With the filter All.
layers::index::FramesIndices getFrames(const samplers::Variant& sampler, const Scene& scene);
// With the sampler All.
layers::index::FramesIndices getFrames(const filters::Variant& filter, const Scene& scene);

namespace samplers {
// The sampler of the scene's edit mode: the current frame, the selected frames or the neighbours.
Variant getEditSampler(const Scene& scene);
}  // namespace samplers

// Every frame to the last key, sampled by the edit mode.
layers::index::FramesIndices getEditFrames(const Scene& scene);
layers::index::FramesIndices getEditFrames(const filters::Variant& filter, const Scene& scene);
layers::index::FramesIndices getEditFrames(const samplers::Variant& sampler, const Scene& scene);

// The frames a manipulation writes: in the current-frame mode the current frame (limited to the
// animation with clamp) whether keyed or not, else the edit frames.
layers::index::FramesIndices getManipulatableFrames(const Scene& scene, bool clamp);

}  // namespace domain::scene::frames
