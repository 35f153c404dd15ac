#include "domain/scene/command_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "common/message_handling/i_message_handler.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

namespace {

// Callables run one after another. Merged commands keep a flat list, so a long run of
// merged steps neither nests calls nor grows the stack.
struct Sequence {
    std::deque<std::function<void()>> steps;
    void operator()() const {
        for (const auto& step : steps) {
            step();
        }
    }
};

// One callable running steps in order. The longest list among the steps is reused in
// place, so merging one more command into a long run costs only the new steps.
std::function<void()> sequence(std::vector<std::function<void()>>&& steps) {
    std::size_t host = steps.size();
    std::size_t hostSize = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (const auto* inner = steps[i].target<Sequence>(); inner != nullptr && inner->steps.size() > hostSize) {
            host = i;
            hostSize = inner->steps.size();
        }
    }
    Sequence result;
    std::size_t next = 0;
    if (host < steps.size()) {
        result.steps = std::move(steps[host].target<Sequence>()->steps);
        next = host + 1;
    } else {
        host = 0;
    }
    for (std::size_t i = host; i-- > 0;) {
        if (auto* inner = steps[i].target<Sequence>()) {
            result.steps.insert(result.steps.begin(), std::make_move_iterator(inner->steps.begin()),
                                std::make_move_iterator(inner->steps.end()));
        } else {
            result.steps.push_front(std::move(steps[i]));
        }
    }
    for (std::size_t i = next; i < steps.size(); ++i) {
        if (auto* inner = steps[i].target<Sequence>()) {
            result.steps.insert(result.steps.end(), std::make_move_iterator(inner->steps.begin()),
                                std::make_move_iterator(inner->steps.end()));
        } else {
            result.steps.push_back(std::move(steps[i]));
        }
    }
    return result;
}

// Makes target one step for itself and older (newest first, target newer than all): its
// undo reverts target first and the oldest last, its redo replays the oldest first. Each
// command's callables stay paired with its own record, so swaps land on the right state.
void absorb(Command& target, std::vector<std::shared_ptr<Command>>&& older) {
    std::vector<std::function<void()>> undos{std::move(target.undo)};
    std::vector<std::function<void()>> redos;
    for (auto& command : older) {
        undos.push_back(std::move(command->undo));
    }
    for (auto it = older.rbegin(); it != older.rend(); ++it) {
        redos.push_back(std::move((*it)->redo));
    }
    redos.push_back(std::move(target.redo));
    target.undo = sequence(std::move(undos));
    target.redo = sequence(std::move(redos));
}

// Merges older (newest first) into target, the newest. Absolute commands need only the
// oldest undo and target's redo; a run with any other command replays every step, and
// the result is then no longer absolute.
void merge(Command& target, std::vector<std::shared_ptr<Command>>&& older) {
    if (older.empty()) {
        return;
    }
    const bool absolute =
        target.absolute && std::all_of(older.begin(), older.end(), [](const auto& c) { return c->absolute; });
    if (absolute) {
        target.undo = std::move(older.back()->undo);
        return;
    }
    absorb(target, std::move(older));
    target.absolute = false;
}

}  // namespace

void CommandManager::push(CommandPtr command) {
    if (auto duplicate = popDuplicateStackable(command)) {
        merge(*command, {std::move(*duplicate)});
    } else {
        VK_LOG(Info) << "Command: " << command->name;
    }
    commandPushed(command->name);
    executedCommands_.push_front(std::move(command));
    while (executedCommands_.size() > commandsLimit_) {
        executedCommands_.pop_back();
    }
    undoneCommands_.clear();
    historyChanged();
}

std::optional<CommandManager::CommandPtr> CommandManager::popDuplicateStackable(const CommandPtr& command) {
    if (!command->stackable || executedCommands_.empty() || executedCommands_.front()->name != command->name ||
        isMergeBarrier(executedCommands_.front())) {
        return std::nullopt;
    }
    auto duplicate = std::move(executedCommands_.front());
    executedCommands_.pop_front();
    return duplicate;
}

bool CommandManager::undo() {
    if (executedCommands_.empty()) {
        return false;
    }
    return runAndRelocate(executedCommands_.front(), "Undo", &Command::undo, [this](CommandPtr command) {
        executedCommands_.pop_front();
        undoneCommands_.push_back(std::move(command));
    });
}

bool CommandManager::redo() {
    if (undoneCommands_.empty()) {
        return false;
    }
    return runAndRelocate(undoneCommands_.back(), "Redo", &Command::redo, [this](CommandPtr command) {
        undoneCommands_.pop_back();
        executedCommands_.push_front(std::move(command));
    });
}

bool CommandManager::runAndRelocate(CommandPtr command, const char* operation, std::function<void()> Command::*action,
                                    const std::function<void(CommandPtr)>& relocate) {
    // The local reference keeps the command alive while its callable runs.
    if (!processWithCatchException(operation, command->name, (*command).*action)) {
        return false;
    }
    relocate(std::move(command));
    historyChanged();
    return true;
}

bool CommandManager::processWithCatchException(const char* operation, const std::string& commandName,
                                               const std::function<void()>& fn) const {
    if (!commandName.empty()) {
        VK_LOG(Info) << "'" << operation << "' of command '" << commandName << "'";
    }
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        if (eventLog_ == nullptr) {
            throw;
        }
        eventLog_->process(fmt::format("Operation '{}: {}' failed: {}", operation, commandName, e.what()),
                           common::IMessageHandler::Level::Error, {}, true);
        return false;
    }
}

CommandManager::CommandPtr CommandManager::current() const {
    return executedCommands_.empty() ? nullptr : executedCommands_.front();
}

void CommandManager::clear(float part) {
    if (!(part >= 0.f && part <= 1.f)) {
        VK_LOG(Warning) << "Not valid parameter in CommandManager::clear(" << part << "). Should be in [0.0 .. 1.0]";
        return;
    }
    undoneCommands_.clear();
    const auto n = executedCommands_.size();
    if (n == 0) {
        return;
    }
    auto k = static_cast<std::size_t>(std::lround(static_cast<float>(n) * part));
    if (k >= n) {
        k = n - 1;
    }
    executedCommands_.erase(executedCommands_.end() - static_cast<std::ptrdiff_t>(k), executedCommands_.end());
}

void CommandManager::fullClear() {
    executedCommands_.clear();
    undoneCommands_.clear();
}

void CommandManager::clearRedo() {
    undoneCommands_.clear();
}

void CommandManager::squash(std::size_t count) {
    if (count <= 1 || executedCommands_.size() < 2) {
        return;
    }
    const auto& name = executedCommands_.front()->name;
    std::size_t run = 1;
    while (run < executedCommands_.size() && executedCommands_[run]->name == name &&
           !isMergeBarrier(executedCommands_[run])) {
        ++run;
    }
    if (run == 1) {
        return;
    }
    const auto k = std::min(count, run);
    VK_LOG(Info) << "Squash last " << k << " commands";
    std::vector<CommandPtr> older(executedCommands_.begin() + 1,
                                  executedCommands_.begin() + static_cast<std::ptrdiff_t>(k));
    merge(*executedCommands_.front(), std::move(older));
    executedCommands_.erase(executedCommands_.begin() + 1, executedCommands_.begin() + static_cast<std::ptrdiff_t>(k));
}

void CommandManager::join(std::size_t count, std::string name) {
    if (count <= 1 || executedCommands_.size() < 2) {
        return;
    }
    const auto m = std::min(count, executedCommands_.size());
    VK_LOG(Info) << "Join last " << m << " commands";
    auto& joined = *executedCommands_[m - 1];
    std::vector<std::function<void()>> undos;
    std::vector<std::function<void()>> redos;
    for (std::size_t i = 0; i < m; ++i) {
        undos.push_back(std::move(executedCommands_[i]->undo));
        redos.push_back(std::move(executedCommands_[m - 1 - i]->redo));
    }
    joined.undo = sequence(std::move(undos));
    joined.redo = sequence(std::move(redos));
    joined.name = std::move(name);
    // The parts may set different values, so a later merge must replay them all.
    joined.absolute = false;
    executedCommands_.erase(executedCommands_.begin(), executedCommands_.begin() + static_cast<std::ptrdiff_t>(m - 1));
}

void CommandManager::holdMergeBarrier(CommandPtr command) {
    mergeBarriers_.push_back(std::move(command));
}

void CommandManager::releaseMergeBarrier(const CommandPtr& command) {
    if (auto it = std::find(mergeBarriers_.begin(), mergeBarriers_.end(), command); it != mergeBarriers_.end()) {
        mergeBarriers_.erase(it);
    }
}

bool CommandManager::isMergeBarrier(const CommandPtr& command) const {
    return std::find(mergeBarriers_.begin(), mergeBarriers_.end(), command) != mergeBarriers_.end();
}

}  // namespace domain::scene
