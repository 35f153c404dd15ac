#include "domain/scene/action_sequencer/action_sequencer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "domain/scene/command_manager.h"

namespace domain::scene {

ActionSequencer::ActionSequencer(CommandManager& commandManager)
    : commandManager_(commandManager),
      initialCommandsCount_(commandManager.getExecutedCommands().size()),
      preceding_(commandManager.current()) {
    if (preceding_) {
        commandManager.holdMergeBarrier(preceding_);
    }
}

ActionSequencer::~ActionSequencer() {
    if (preceding_) {
        commandManager_.releaseMergeBarrier(preceding_);
    }
}

std::size_t ActionSequencer::getCommandsCount() const {
    return commandManager_.getExecutedCommands().size();
}

ActionSequencer& ActionSequencer::run(const Action& action) {
    if (!succeeded_) {
        return *this;
    }
    const auto& history = commandManager_.getExecutedCommands();
    // Held, not just addressed: a command the action pushes out of the full history must
    // not free its address for a new command.
    const std::unordered_set<std::shared_ptr<Command>> before(history.begin(), history.end());
    try {
        succeeded_ = action();
    } catch (...) {
        succeeded_ = false;
    }
    // New commands sit at the front of the history, newest first.
    std::vector<std::shared_ptr<Command>> added;
    for (const auto& command : history) {
        if (before.contains(command)) {
            break;
        }
        added.push_back(command);
    }
    recorded_.insert(recorded_.end(), added.rbegin(), added.rend());
    return *this;
}

void ActionSequencer::processCurrentCommandsCount(const std::function<void(std::size_t)>& fn) const {
    // The recorded commands that are still the newest of the history, newest first.
    const auto& history = commandManager_.getExecutedCommands();
    std::size_t count = 0;
    for (auto it = recorded_.rbegin(); it != recorded_.rend() && count < history.size(); ++it) {
        if (history[count] != *it) {
            break;
        }
        ++count;
    }
    if (count > 0) {
        fn(count);
    }
}

void ActionSequencer::commit(const char* name) {
    processCurrentCommandsCount([&](std::size_t count) { commandManager_.join(count, std::string(name)); });
}

void ActionSequencer::discard() {
    processCurrentCommandsCount([&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            commandManager_.undo();
        }
        commandManager_.clearRedo();
    });
}

void ActionSequencer::finalize(const char* name) {
    if (succeeded_) {
        commit(name);
    } else {
        discard();
    }
}

}  // namespace domain::scene
