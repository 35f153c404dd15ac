#pragma once

#include <functional>
#include <string>

namespace domain::scene {

// One undoable change of a scene, as recorded in its history. Always held by shared
// pointer; the creator fills the callables and flags before pushing it.
struct Command {
    explicit Command(std::string name) : name(std::move(name)) {}

    // Performs the action again.
    std::function<void()> redo;
    // Reverts the action.
    std::function<void()> undo;
    // Display name of the action and the key of merging.
    std::string name;
    // A pushed stackable command absorbs a preceding executed command of the same name.
    bool stackable = false;
    // Whether the command changes the scene's saved content (a frame change does not).
    bool modifiesScene = true;
    // Undo and redo each set an absolute value, whatever state they start from (a frame
    // change does; a session's swap does not). A merged run of such commands keeps only the
    // oldest undo and the newest redo; any other merge replays every step.
    bool absolute = false;
};

}  // namespace domain::scene
