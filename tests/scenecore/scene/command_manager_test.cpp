#include "domain/scene/command_manager.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/action_sequencer/action_sequencer.h"
#include "support/log_capture.h"

namespace {

using domain::scene::ActionSequencer;
using domain::scene::Command;
using domain::scene::CommandManager;
using testing::ElementsAre;

struct RecordingLog : common::IMessageHandler {
    struct Entry {
        std::string text;
        Level level;
        bool timestamp;
    };
    std::vector<Entry> entries;
    void process(const std::string& text, Level level, const std::string&, bool timestamp) override {
        entries.push_back({text, level, timestamp});
    }
};

// A scene value changed by swap commands: each command exchanges its own record with the
// value, as session commands do.
struct SwapState {
    int value = 0;

    // Sets the value to next and records a command whose undo and redo swap it back.
    std::shared_ptr<Command> change(int next, const std::string& name, bool stackable = false) {
        auto record = std::make_shared<int>(value);
        value = next;
        auto command = std::make_shared<Command>(name);
        auto swap = [this, record] { std::swap(value, *record); };
        command->undo = swap;
        command->redo = swap;
        command->stackable = stackable;
        return command;
    }
};

// A value set by absolute commands, as frame changes set the current frame. Every closure
// holds the token, so its use count tells how many closures are alive.
struct AbsoluteState {
    int value = 0;
    int sets = 0;
    std::shared_ptr<int> token = std::make_shared<int>();

    std::function<void()> setter(int v) {
        return [this, v, token = token] {
            value = v;
            ++sets;
        };
    }
    std::shared_ptr<Command> change(int next, const std::string& name = "Change frame") {
        auto command = std::make_shared<Command>(name);
        command->undo = setter(value);
        command->redo = setter(next);
        command->stackable = true;
        command->absolute = true;
        value = next;
        return command;
    }
    long closures() const { return token.use_count() - 1; }
};

std::vector<std::string> names(const CommandManager::Commands& commands) {
    std::vector<std::string> result;
    for (const auto& c : commands) result.push_back(c->name);
    return result;
}

std::shared_ptr<Command> named(const std::string& name, bool stackable = false) {
    auto command = std::make_shared<Command>(name);
    command->undo = [] {};
    command->redo = [] {};
    command->stackable = stackable;
    return command;
}

TEST(CommandManagerTest, StackableRunIsOneStepThatUndoesAndRedoesExactly) {
    vk_test::LogCapture logs;
    CommandManager manager;
    SwapState state;
    int pushed = 0;
    int changed = 0;
    manager.commandPushed.connect([&](const std::string&) { ++pushed; });
    manager.historyChanged.connect([&] { ++changed; });
    for (int frame : {5, 7, 9}) manager.push(state.change(frame, "Change frame", true));
    EXPECT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_EQ(pushed, 3);
    EXPECT_EQ(changed, 3);
    int commandLines = 0;
    for (const auto& r : logs.records) commandLines += r.text == "Command: Change frame";
    EXPECT_EQ(commandLines, 1);

    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(state.value, 0);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(state.value, 9);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(state.value, 0);
}

TEST(CommandManagerTest, MergingRules) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, bool>> pushes;  // name, stackable
        std::vector<std::string> expected;                 // newest first
    };
    const Case cases[] = {
        {"different names", {{"A", true}, {"B", true}}, {"B", "A"}},
        {"empty history", {{"A", true}}, {"A"}},
        {"non-stackable never merges", {{"A", true}, {"A", false}}, {"A", "A"}},
        {"stackable merges into non-stackable", {{"A", false}, {"A", true}}, {"A"}},
    };
    for (const auto& c : cases) {
        CommandManager manager;
        for (const auto& [name, stackable] : c.pushes) manager.push(named(name, stackable));
        EXPECT_EQ(names(manager.getExecutedCommands()), c.expected) << c.label;
    }
}

TEST(CommandManagerTest, HistoryKeepsTwoHundredCommands) {
    CommandManager manager;
    for (int i = 0; i < 201; ++i) manager.push(named(std::to_string(i)));
    ASSERT_EQ(manager.getExecutedCommands().size(), 200u);
    EXPECT_EQ(manager.getExecutedCommands().front()->name, "200");
    EXPECT_EQ(manager.getExecutedCommands().back()->name, "1");
}

TEST(CommandManagerTest, UndoRedoMoveTheSameCommandAndPushEmptiesRedo) {
    CommandManager manager;
    EXPECT_FALSE(manager.undo());
    EXPECT_FALSE(manager.redo());
    manager.push(named("A"));
    const auto a = manager.current();
    ASSERT_TRUE(manager.undo());
    EXPECT_TRUE(manager.hasRedo());
    EXPECT_EQ(manager.current(), nullptr);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(manager.current(), a);
    ASSERT_TRUE(manager.undo());
    manager.push(named("B"));
    EXPECT_FALSE(manager.hasRedo());
}

TEST(CommandManagerTest, FailingUndoGoesToEventLogAndKeepsLists) {
    CommandManager manager;
    auto failing = named("Change frame");
    failing->redo = [] { throw std::runtime_error("boom"); };
    manager.push(failing);
    ASSERT_TRUE(manager.undo());
    RecordingLog log;
    manager.setEventLog(&log);
    int changed = 0;
    manager.historyChanged.connect([&] { ++changed; });
    EXPECT_FALSE(manager.redo());
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(manager.hasRedo());
    EXPECT_FALSE(manager.hasUndo());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, "Operation 'Redo: Change frame' failed: boom");
    EXPECT_EQ(log.entries[0].level, common::IMessageHandler::Level::Error);
    EXPECT_TRUE(log.entries[0].timestamp);

    manager.setEventLog(nullptr);
    EXPECT_THROW(manager.redo(), std::runtime_error);
    EXPECT_TRUE(manager.hasRedo());

    // An empty callable fails like a throwing one.
    manager.setEventLog(&log);
    manager.push(std::make_shared<Command>("Empty"));
    EXPECT_FALSE(manager.undo());
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(CommandManagerTest, ClearDropsTheOldestPart) {
    struct Case {
        int executed;
        float part;
        std::size_t left;
    };
    for (const auto& c : {Case{5, 1.f, 1}, Case{3, 0.5f, 1}, Case{1, 0.5f, 1}, Case{4, 0.f, 4}, Case{0, 1.f, 0},
                          Case{4, 1.5f, 4}, Case{4, -0.1f, 4}}) {
        CommandManager manager;
        for (int i = 0; i < c.executed + 1; ++i) manager.push(named(std::to_string(i)));
        manager.undo();
        manager.clear(c.part);
        EXPECT_EQ(manager.getExecutedCommands().size(), c.left) << c.executed << " " << c.part;
        const bool refused = c.part < 0.f || c.part > 1.f;
        EXPECT_EQ(manager.hasRedo(), refused) << c.part;
        if (c.left > 0) {
            EXPECT_EQ(manager.current()->name, std::to_string(c.executed - 1));
        }
    }
}

TEST(CommandManagerTest, SquashMergesTheNewestRunOfOneName) {
    struct Case {
        std::vector<std::string> oldestFirst;
        std::size_t count;
        std::vector<std::string> expected;  // newest first
    };
    for (const auto& c : {Case{{"B", "A", "A"}, 5, {"A", "B"}}, Case{{"B", "A"}, 2, {"A", "B"}},
                          Case{{"A", "A", "A"}, 2, {"A", "A"}}, Case{{"A", "A"}, 1, {"A", "A"}}}) {
        CommandManager manager;
        for (const auto& n : c.oldestFirst) manager.push(named(n));
        manager.squash(c.count);
        EXPECT_EQ(names(manager.getExecutedCommands()), c.expected);
    }
}

TEST(CommandManagerTest, SquashedAndJoinedSwapCommandsRestoreEveryState) {
    for (const bool join : {false, true}) {
        CommandManager manager;
        SwapState state;
        manager.push(state.change(1, "Edit"));
        manager.push(state.change(2, "Edit"));
        manager.push(state.change(3, "Edit"));
        if (join) {
            manager.join(3, "Joined");
        } else {
            manager.squash(3);
        }
        ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(state.value, 0) << join;
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(state.value, 3) << join;
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(state.value, 0) << join;
    }
}

TEST(CommandManagerTest, JoinOrderNameAndFlags) {
    CommandManager manager;
    std::vector<std::string> calls;
    auto older = std::make_shared<Command>("older");
    older->undo = [&] { calls.push_back("undo older"); };
    older->redo = [&] { calls.push_back("redo older"); };
    older->modifiesScene = false;
    auto newer = std::make_shared<Command>("newer");
    newer->undo = [&] { calls.push_back("undo newer"); };
    newer->redo = [&] { calls.push_back("redo newer"); };
    manager.push(older);
    manager.push(newer);
    manager.join(1, "ignored");
    EXPECT_EQ(names(manager.getExecutedCommands()), (std::vector<std::string>{"newer", "older"}));
    manager.join(3, "X");
    ASSERT_EQ(names(manager.getExecutedCommands()), std::vector<std::string>{"X"});
    EXPECT_FALSE(manager.current()->modifiesScene);
    manager.undo();
    manager.redo();
    EXPECT_THAT(calls, ElementsAre("undo newer", "undo older", "redo older", "redo newer"));
}

TEST(CommandManagerTest, LongStackableRunUndoesWithoutDeepCalls) {
    CommandManager manager;
    SwapState state;
    for (int i = 1; i <= 100000; ++i) manager.push(state.change(i, "Change frame", true));
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(state.value, 0);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(state.value, 100000);
}

TEST(CommandManagerTest, MergedRunOfAbsoluteCommandsUndoesInOneStep) {
    CommandManager manager;
    AbsoluteState state;
    state.value = 3;
    for (int i = 1; i <= 20000; ++i) manager.push(state.change(i % 2 == 0 ? 10 : 20));
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_EQ(state.closures(), 2);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(state.value, 3);
    EXPECT_EQ(state.sets, 1);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(state.value, 10);
    EXPECT_EQ(state.sets, 2);
}

TEST(CommandManagerTest, SquashKeepsTheOldestUndoOfAbsoluteCommandsAndComposesOthers) {
    // A run of absolute commands keeps the oldest undo and the newest redo; a swap command
    // in the run makes every step replay, and the merged command is no longer absolute.
    for (const bool mixed : {false, true}) {
        CommandManager manager;
        AbsoluteState state;
        SwapState swaps;
        const auto pushApart = [&](std::shared_ptr<Command> command) {
            command->stackable = false;
            manager.push(std::move(command));
        };
        pushApart(state.change(1, "Edit"));
        pushApart(mixed ? swaps.change(7, "Edit") : state.change(2, "Edit"));
        pushApart(state.change(3, "Edit"));
        ASSERT_EQ(manager.getExecutedCommands().size(), 3u);
        manager.squash(3);
        ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
        EXPECT_EQ(manager.current()->absolute, !mixed);
        EXPECT_EQ(state.closures(), mixed ? 4 : 2);
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(state.value, 0) << mixed;
        EXPECT_EQ(swaps.value, 0) << mixed;
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(state.value, 3) << mixed;
        EXPECT_EQ(swaps.value, mixed ? 7 : 0) << mixed;
    }
}

TEST(CommandManagerTest, AbsoluteCommandMergedIntoSwapCommandComposes) {
    CommandManager manager;
    SwapState swaps;
    AbsoluteState state;
    manager.push(swaps.change(5, "Change frame", true));
    manager.push(state.change(8));
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_FALSE(manager.current()->absolute);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(swaps.value, 0);
    EXPECT_EQ(state.value, 0);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(swaps.value, 5);
    EXPECT_EQ(state.value, 8);
}

TEST(CommandManagerTest, JoinedAbsoluteCommandsAreNoLongerAbsolute) {
    CommandManager manager;
    AbsoluteState first;
    AbsoluteState second;
    manager.push(first.change(1, "A"));
    manager.push(second.change(2, "B"));
    manager.join(2, "Joined");
    EXPECT_FALSE(manager.current()->absolute);
    // A later absolute "Joined" command must not drop the join's change of second.
    manager.push(first.change(4, "Joined"));
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(second.value, 0);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(first.value, 4);
    EXPECT_EQ(second.value, 2);
}

// --- action sequencer

TEST(ActionSequencerTest, SuccessfulActionsBecomeOneCommand) {
    CommandManager manager;
    SwapState state;
    manager.push(state.change(10, "Before"));
    ActionSequencer sequencer(manager);
    for (int v : {11, 12, 13}) {
        sequencer.run([&, v] {
            manager.push(state.change(v, "Step"));
            return true;
        });
    }
    sequencer.finalize("Compound");
    EXPECT_EQ(names(manager.getExecutedCommands()), (std::vector<std::string>{"Compound", "Before"}));
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(state.value, 10);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(state.value, 13);
}

TEST(ActionSequencerTest, FailureStopsLaterActionsAndUndoesTheRecordedOnes) {
    for (const bool throwing : {false, true}) {
        CommandManager manager;
        SwapState state;
        ActionSequencer sequencer(manager);
        int thirdCalls = 0;
        sequencer
            .run([&] {
                manager.push(state.change(1, "Step"));
                return true;
            })
            .run([&]() -> bool {
                manager.push(state.change(2, "Step"));
                if (throwing) throw 42;
                return false;
            })
            .run([&] {
                ++thirdCalls;
                return true;
            });
        sequencer.finalize("Compound");
        EXPECT_EQ(thirdCalls, 0);
        EXPECT_EQ(state.value, 0);
        EXPECT_FALSE(manager.hasUndo());
        EXPECT_FALSE(manager.hasRedo());
    }
}

TEST(ActionSequencerTest, NoCommandOrOneCommand) {
    CommandManager manager;
    manager.push(named("Before"));
    {
        ActionSequencer sequencer(manager);
        sequencer.run([] { return true; });
        sequencer.finalize("Compound");
        EXPECT_EQ(names(manager.getExecutedCommands()), std::vector<std::string>{"Before"});
    }
    ActionSequencer sequencer(manager);
    sequencer.run([&] {
        manager.push(named("Only"));
        return true;
    });
    sequencer.commit("Compound");
    EXPECT_EQ(names(manager.getExecutedCommands()), (std::vector<std::string>{"Only", "Before"}));
}

TEST(ActionSequencerTest, DiscardKeepsTheCommandPushedBeforeTheSequence) {
    // The sequence's first command would merge into the preceding one, by a stackable push
    // or by squash; discarding then undid the preceding command too.
    for (const bool squash : {false, true}) {
        CommandManager manager;
        SwapState state;
        manager.push(state.change(1, "Step", true));
        {
            ActionSequencer sequencer(manager);
            sequencer.run([&] {
                manager.push(state.change(2, "Step", !squash));
                if (squash) manager.squash(5);
                return false;
            });
            sequencer.finalize("Compound");
        }
        EXPECT_EQ(state.value, 1) << squash;
        EXPECT_EQ(names(manager.getExecutedCommands()), std::vector<std::string>{"Step"}) << squash;
        EXPECT_FALSE(manager.hasRedo());
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(state.value, 0) << squash;
        // Once the sequence has ended, merging into that command works again.
        ASSERT_TRUE(manager.redo());
        manager.push(state.change(3, "Step", true));
        EXPECT_EQ(manager.getExecutedCommands().size(), 1u) << squash;
    }
}

TEST(ActionSequencerTest, HistoryAtItsLimitStillJoinsAndDiscards) {
    for (const bool fail : {false, true}) {
        CommandManager manager;
        SwapState state;
        for (int i = 0; i < 200; ++i) manager.push(named("Old " + std::to_string(i)));
        const int before = state.value;
        ActionSequencer sequencer(manager);
        sequencer.run([&] {
            manager.push(state.change(1, "Step"));
            manager.push(state.change(2, "Step"));
            return true;
        });
        sequencer.run([&] {
            manager.push(state.change(3, "Step"));
            return !fail;
        });
        EXPECT_EQ(sequencer.getCommandsCount(), 200u);
        sequencer.finalize("Compound");
        if (fail) {
            EXPECT_EQ(state.value, before);
            EXPECT_EQ(manager.current()->name, "Old 199");
            EXPECT_FALSE(manager.hasRedo());
        } else {
            EXPECT_EQ(manager.current()->name, "Compound");
            ASSERT_TRUE(manager.undo());
            EXPECT_EQ(state.value, before);
            EXPECT_EQ(manager.current()->name, "Old 199");
        }
    }
}

}  // namespace
