#pragma once

#include <cstdint>

namespace domain::scene {

// The editing state shared with the presentation layer. The enumerations' values are
// part of the interface: the presentation layer converts its own enumerations by value.
struct State {
    // Coordinate system of manipulation.
    enum class Coordinate : int { Global = 0, Local = 1 };
    // What an edit applies to.
    enum class Edit : int { CurrentFrame = 0, SelectedFrames = 1, Neighbours = 2 };
    enum class Pivot : int { Fixed = 0, Moving = 1 };
    // What an edit inside an interval does.
    enum class IntervalActionOnChange : int { Fixing = 0, DoNothing = 1 };
    // What an edit of a frame does.
    enum class FrameActionOnChange : int { AutoKey = 0, Fixing = 1, DoNothing = 2 };
    // Falloff curve of edits over selected frames.
    enum class IntervalEditCurve : int { Step = 0, Linear = 1, Bezier = 2 };
    // Frames the neighbours mode edits before and after the current frame.
    struct Neighbours {
        std::uint64_t previous = 0;
        std::uint64_t next = 0;
    };
    // Settings of time stretching; modes 0 uniform, 1 slow, 2 fast.
    struct Stretch {
        bool saveDataInKeyFrames = false;
        int in = 0;
        int center = 0;
        int out = 0;
    };

    Coordinate coordinate = Coordinate::Local;
    Edit edit = Edit::CurrentFrame;
    Pivot pivot = Pivot::Fixed;
    IntervalActionOnChange intervalActionOnChange = IntervalActionOnChange::Fixing;
    FrameActionOnChange frameActionOnChange = FrameActionOnChange::Fixing;
    IntervalEditCurve intervalEditCurve = IntervalEditCurve::Step;
    Neighbours intervalEditNeighbours;
    // Whether physics runs for frames made by time stretching.
    bool callPhysicsForStretchFrames = true;
    Stretch stretch;
    // Switches of the presentation layer.
    bool updateOnlyInApply = false;
    bool aiInterpolationSelected = true;
    // Whether the two easing weights of an interval move together.
    bool easingWeightsLinked = true;
};

}  // namespace domain::scene
