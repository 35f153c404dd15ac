#pragma once

#include <memory>
#include <utility>

#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/session/session_detail.h"

// Root snapshots of an animation: a session keeps the values of the interpolation roots of
// the frames it may touch instead of a copy of the whole animation.
namespace domain::scene::session {

// Sends "{name}; interval=null" or "{name}; interval={begin}-{end}" to log when it is set.
void log(const StepLog& log, std::string_view name, const layers::index::FramesInterval& interval);

// The frames of interval that the root lists cover (all of them for an invalid interval);
// common::ZvkException "session: calcFactInterval: roots are empty" without root lists.
layers::index::FramesInterval calcFactInterval(const layers::index::FramesInterval& interval,
                                               const interpolation::Interpolator::RootLists& rootLists);

// The root values of the frames of interval; frames inside skip (when given and valid) get
// an empty element.
std::unique_ptr<Roots> makeRoots(const model::Animation_frames& animation, const model::Topology& topology,
                                 const interpolation::Interpolator& interpolator,
                                 const layers::index::FramesInterval& interval, const StepLog& stepLog,
                                 const layers::index::FramesInterval* skip = nullptr);

// Writes a snapshot made for interval back into animation.
void restoreRoots(const Roots& roots, model::Animation_frames& animation, const model::Topology& topology,
                  const interpolation::Interpolator& interpolator, const layers::index::FramesInterval& interval);

// When a frame's value arrays do not have the sizes topology gives its Animation data,
// resets every frame to the prototype and returns (index of the first bad frame, true);
// else (0, false).
std::pair<std::size_t, bool> checkAndRestoreAnimationIfNeed(model::Animation_frames& animation,
                                                            const model::Topology& topology);

}  // namespace domain::scene::session
