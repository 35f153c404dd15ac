#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "domain/scene/command.h"

namespace common {
class IMessageHandler;
}

namespace domain::scene {

// The undo and redo history of one scene: executed commands newest first, undone commands
// most recently undone last, at most commandsLimit of them together.
class CommandManager {
public:
    using CommandPtr = std::shared_ptr<Command>;
    using Commands = std::deque<CommandPtr>;

    CommandManager() = default;
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    // Records an executed command; a stackable one absorbs the newest executed command of
    // the same name (the two become one step). Empties the redo history.
    void push(CommandPtr command);
    // Removes and returns the newest executed command when command is stackable and that
    // command has the same name and is not held by holdMergeBarrier; otherwise nothing
    // changes.
    std::optional<CommandPtr> popDuplicateStackable(const CommandPtr& command);
    // Undoes the newest executed command; true when it succeeded.
    bool undo();
    // Redoes the most recently undone command; true when it succeeded.
    bool redo();
    // Runs one callable of a command under the failure policy: with an event log a
    // std::exception becomes the message "Operation '{operation}: {command}' failed: {what}"
    // and false; without one it is rethrown.
    bool processWithCatchException(const char* operation, const std::string& commandName,
                                   const std::function<void()>& fn) const;
    // The newest executed command; null when there is none.
    CommandPtr current() const;
    bool hasUndo() const { return !executedCommands_.empty(); }
    bool hasRedo() const { return !undoneCommands_.empty(); }
    // Executed commands, newest first.
    const Commands& getExecutedCommands() const { return executedCommands_; }
    // Undone commands, most recently undone last.
    const Commands& getUndoneCommands() const { return undoneCommands_; }
    // Drops the redo history and the oldest fraction part (0..1) of the executed commands;
    // the newest command always survives. A part outside [0, 1] is refused with a log line.
    void clear(float part);
    // Empties both lists.
    void fullClear();
    // Empties the redo history.
    void clearRedo();
    // Merges the newest command with up to count - 1 preceding commands of the same name;
    // the run ends before a command held by holdMergeBarrier.
    void squash(std::size_t count);
    // Merges the newest count commands into one command named name.
    void join(std::size_t count, std::string name);
    // While held, no later command merges into command (neither on push nor by squash).
    // Holds nest; each hold needs one release.
    void holdMergeBarrier(CommandPtr command);
    // Ends one hold of holdMergeBarrier on command.
    void releaseMergeBarrier(const CommandPtr& command);
    // Receives failures of undo and redo; not owned, may be null.
    void setEventLog(common::IMessageHandler* log) { eventLog_ = log; }

    // Fired by push with the command's name, before the command is inserted.
    boost::signals2::signal<void(const std::string&)> commandPushed;
    // Fired at the end of push and of every successful undo and redo.
    boost::signals2::signal<void()> historyChanged;

private:
    // Runs the action of command under the failure policy; on success relocates the
    // command between the lists and fires historyChanged.
    bool runAndRelocate(CommandPtr command, const char* operation, std::function<void()> Command::*action,
                        const std::function<void(CommandPtr)>& relocate);

    bool isMergeBarrier(const CommandPtr& command) const;

    common::IMessageHandler* eventLog_ = nullptr;
    Commands executedCommands_;
    Commands undoneCommands_;
    const std::size_t commandsLimit_ = 200;
    // Held, not just addressed, so that a dropped command's address cannot come back.
    std::vector<CommandPtr> mergeBarriers_;
};

}  // namespace domain::scene
