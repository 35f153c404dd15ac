#pragma once

namespace domain::scene {

class Scene;

// Toggles the fixation of the selected objects in one "Set Fixation" session: all fixed
// become free, otherwise all become fixed. Nothing when no selected object can be fixed.
void changeFixationCommand(Scene& scene);

}  // namespace domain::scene
