#pragma once

// Helpers shared by the session's sources (taking and finishing, undo and redo).

#include <string_view>

#include "domain/scene/events.h"
#include "domain/scene/session/session_detail.h"

namespace domain::scene::session {

// Sends name to log when there is one.
void sendStep(const StepLog& log, std::string_view name);
// Whether the scene's current frame lies inside the animation.
bool frameInsideAnimation(const detail::Init& init);
// Adds change to the selection change of event.
void mergeSelection(events::Modify_scene& event, const SelectionChange& change);

}  // namespace domain::scene::session
