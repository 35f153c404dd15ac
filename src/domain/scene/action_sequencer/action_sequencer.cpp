#include "domain/scene/action_sequencer/action_sequencer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "domain/scene/command_manager.h"

namespace domain::scene {

ActionSequencer::ActionSequencer(CommandManager& commandManager)
    : commandManager(commandManager),
      initialCommandsCount(commandManager.getExecutedCommands().size()),
      preceding(commandManager.current()) {
    if (preceding) {
        commandManager.holdMergeBarrier(preceding);
    }
}

ActionSequencer::~ActionSequencer() {
    if (preceding) {
        commandManager.releaseMergeBarrier(preceding);
    }
}

std::size_t ActionSequencer::getCommandsCount() const {
    return commandManager.getExecutedCommands().size();
}

ActionSequencer& ActionSequencer::run(const Action& action) {
    if (!succeeded) {
        return *this;
    }
    const auto& history = commandManager.getExecutedCommands();
    // Held, not just addressed: a command the action pushes out of the full history must
    // not free its address for a new command.
    const std::unordered_set<std::shared_ptr<Command>> before(history.begin(), history.end());
    try {
        succeeded = action();
    } catch (...) {
        succeeded = false;
    }
    // New commands sit at the front of the history, newest first.
    std::vector<std::shared_ptr<Command>> added;
    for (const auto& command : history) {
        if (before.contains(command)) {
            break;
        }
        added.push_back(command);
    }
    recorded.insert(recorded.end(), added.rbegin(), added.rend());
    return *this;
}

void ActionSequencer::processCurrentCommandsCount(const std::function<void(std::size_t)>& fn) const {
    // The recorded commands that are still the newest of the history, newest first.
    const auto& history = commandManager.getExecutedCommands();
    std::size_t count = 0;
    for (auto it = recorded.rbegin(); it != recorded.rend() && count < history.size(); ++it) {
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
    processCurrentCommandsCount([&](std::size_t count) { commandManager.join(count, std::string(name)); });
}

void ActionSequencer::discard() {
    processCurrentCommandsCount([&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            commandManager.undo();
        }
        commandManager.clearRedo();
    });
}

void ActionSequencer::finalize(const char* name) {
    if (succeeded) {
        commit(name);
    } else {
        discard();
    }
}

}  // namespace domain::scene
