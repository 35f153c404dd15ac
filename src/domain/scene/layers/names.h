#pragma once

#include <cstdint>
#include <string>

#include "domain/scene/layers/layer_frame.h"
#include "domain/scene/state.h"

namespace domain::scene::layers {

// What an edit does to the interval around a changed frame.
enum class FixInterpolation : std::uint8_t {
    None = 0,   // change nothing
    Fixed = 1,  // set the interval around the frame to FIXED
    Key = 2,    // set a key at the frame
};

// Text names of the key enumerations, as written in scene files and scripts. Each throws
// std::out_of_range for a value or a name that is not in its table.
std::string tangentsTypeToString(LayerFrame::TangentsType type);
LayerFrame::TangentsType tangentsTypeFromString(const std::string& name);
std::string ikFkTypeToString(LayerFrame::IKFKType type);
LayerFrame::IKFKType ikFkTypeFromString(const std::string& name);
std::string fixationToString(LayerFrame::Fixation fixation);
LayerFrame::Fixation fixationFromString(const std::string& name);

// The fixing mode of the editing state's actions; an unknown value falls back to Key
// (frames) or Fixed (intervals).
FixInterpolation convert(State::FrameActionOnChange action);
FixInterpolation convert(State::IntervalActionOnChange action);

}  // namespace domain::scene::layers
