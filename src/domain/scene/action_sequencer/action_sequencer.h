#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace domain::scene {

class CommandManager;
struct Command;

// Runs several undoable actions as one all-or-nothing step: each action records its own
// commands; at the end they are joined into one command, or undone when an action failed.
class ActionSequencer {
public:
    // An action: true on success.
    using Action = std::function<bool()>;

    explicit ActionSequencer(CommandManager& commandManager);
    ~ActionSequencer();
    ActionSequencer(const ActionSequencer&) = delete;
    ActionSequencer& operator=(const ActionSequencer&) = delete;

    // The manager's current number of executed commands.
    std::size_t getCommandsCount() const;
    // Runs action while every previous one succeeded; an exception counts as failure and
    // does not leave.
    ActionSequencer& run(const Action& action);
    // commit(name) when every action succeeded, else discard().
    void finalize(const char* name);
    // Joins the commands the actions recorded into one command named name.
    void commit(const char* name);
    // Undoes the commands the actions recorded and empties the redo history.
    void discard();
    // Calls fn with the number of the actions' commands still at the top of the history,
    // when positive.
    void processCurrentCommandsCount(const std::function<void(std::size_t)>& fn) const;

private:
    CommandManager& commandManager_;
    std::size_t initialCommandsCount_;
    bool succeeded_ = true;
    // The commands the actions recorded. Counting the growth of the history would miss
    // them once the history is at its limit, where a push also drops the oldest command.
    std::vector<std::shared_ptr<Command>> recorded_;
    // The newest command before the sequence; nothing merges into it while the sequence
    // lives, else discarding would undo it too.
    std::shared_ptr<Command> preceding_;
};

}  // namespace domain::scene
