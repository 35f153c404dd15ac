#pragma once

#include <string_view>
#include <vector>

#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/session/session_detail.h"

namespace domain::scene::session {

// The recalculation after a session, its cancel, undo or redo: brings the layers,
// animation size, update, data clusters, cycle offsets, interpolator and velocities up to
// date, each step only when its input may have changed, and interpolates. True when the
// animation was interpolated. The flags tell which parts were snapshotted; roots are
// restored when given without a cache (cancel, undo, redo).
bool makeRecalcs(const detail::Init& init, bool topology, bool layers, bool settings, bool statics, const Roots* roots,
                 detail::Cache* cache, const StepLog& log, const layers::index::FramesInterval& rootsInterval);

// The names of the recalculation's steps in the order they run (each is logged when it runs).
std::vector<std::string_view> recalculationSteps();

}  // namespace domain::scene::session
