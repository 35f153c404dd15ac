#pragma once

namespace domain::scene::model {

// How an object joins a selection.
enum class CustomSelectionPolicy : int {
    // Joins like any other object.
    Default = 0,
    // Selected alone: a selection holding it holds nothing else.
    Single = 1,
    // Selected only together with objects of its own selection type.
    SingleType = 2,
};

// Visibility of an object at a frame.
enum class ObjectVisibility : int { Invisible = 0, Hidden = 1, Visible = 2 };

}  // namespace domain::scene::model

namespace domain::scene::entity3d::interfaces {

// What a gizmo does to the objects it moves.
enum class ManipulationMode : int { translate = 0, rotate = 1, scale = 2 };

}  // namespace domain::scene::entity3d::interfaces
