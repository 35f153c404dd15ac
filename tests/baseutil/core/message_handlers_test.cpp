#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_handling/accumulating_message_handler.h"
#include "common/message_handling/common_message_handler.h"

namespace {

using Level = common::IMessageHandler::Level;

TEST(MessageLevelTest, ValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(Level::None), 0);
    EXPECT_EQ(static_cast<int>(Level::Info), 1);
    EXPECT_EQ(static_cast<int>(Level::Warning), 2);
    EXPECT_EQ(static_cast<int>(Level::Error), 3);
    EXPECT_EQ(static_cast<int>(Level::Success), 4);
}

class AccumulatingMessageHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::IMessageHandler& sink = handler;
        sink.process("a", Level::Info, "short a", false);
        sink.process("b", Level::Warning, "short b", true);
        sink.process("c", Level::Error, "short c", false);
    }
    common::AccumulatingMessageHandler handler;
};

TEST_F(AccumulatingMessageHandlerTest, ComposesTextsInArrivalOrder) {
    EXPECT_TRUE(handler.hasMessages());
    EXPECT_TRUE(handler.hasWarning());
    EXPECT_EQ(handler.composedMessages(), "a\nb\nc\n");
    EXPECT_EQ(handler.lastComposedMessages(5), "a\nb\nc\n");
    EXPECT_EQ(handler.lastComposedMessages(3), "a\nb\nc\n");
    EXPECT_EQ(handler.lastComposedMessages(2), "b\nc\n");
    EXPECT_EQ(handler.lastComposedMessages(0), "");
    EXPECT_EQ(handler.warnings(), "b\n");
    EXPECT_EQ(handler.errors(), "c\n");
    EXPECT_EQ(handler.successes(), "");
    EXPECT_EQ(handler.messagesWithFilter(Level::Info), "a\n");
    EXPECT_EQ(handler.messagesWithFilter(Level::None), "");
}

TEST_F(AccumulatingMessageHandlerTest, KeepsEveryEntryWithItsInfo) {
    handler.process("a", Level::Info, "again", false);
    const auto entries = handler.messages();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].first, "b");
    EXPECT_EQ(entries[1].second.level, Level::Warning);
    EXPECT_EQ(entries[1].second.simpleMessage, "short b");
    EXPECT_TRUE(entries[1].second.needTimestamp);
    EXPECT_EQ(entries[3].second.simpleMessage, "again");
    EXPECT_EQ(handler.messagesWithFilter(Level::Info), "a\na\n");
}

TEST(AccumulatingMessageHandlerEdgeTest, EmptyAndErrorOnly) {
    common::AccumulatingMessageHandler handler;
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_FALSE(handler.hasWarning());
    EXPECT_EQ(handler.composedMessages(), "");
    EXPECT_EQ(handler.lastComposedMessages(3), "");

    handler.process("broken", Level::Error, "", false);
    handler.process("done", Level::Success, "", false);
    EXPECT_TRUE(handler.hasMessages());
    EXPECT_FALSE(handler.hasWarning());
}

TEST(AccumulatingMessageHandlerEdgeTest, ShortTextOutlivesTheArgument) {
    common::AccumulatingMessageHandler handler;
    {
        auto full = std::make_unique<std::string>(std::string(100, 'f'));
        auto brief = std::make_unique<std::string>("a short text well beyond the small-string buffer");
        handler.process(*full, Level::Info, *brief, false);
    }
    const auto entries = handler.messages();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, std::string(100, 'f'));
    EXPECT_EQ(entries[0].second.simpleMessage, "a short text well beyond the small-string buffer");
}

TEST(CommonMessageHandlerTest, ForwardsACopyOfEachMessageSynchronously) {
    std::vector<common::IMessageHandler::Message> received;
    common::CommonMessageHandler handler(
        [&received](const common::IMessageHandler::Message& message) { received.push_back(message); });
    {
        std::string full = "Imported 3 objects";
        std::string brief = "Imported";
        handler.process(full, Level::Success, brief, true);
        full.assign(50, 'x');
        brief.assign(50, 'y');
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].fullMessage, "Imported 3 objects");
    EXPECT_EQ(received[0].level, Level::Success);
    EXPECT_EQ(received[0].simpleMessage, "Imported");
    EXPECT_TRUE(received[0].needTimestamp);
}

TEST(CommonMessageHandlerTest, EmptyCallbackAndCallbackFailures) {
    common::CommonMessageHandler empty(nullptr);
    EXPECT_THROW(empty.process("x", Level::Info, "x", false), std::bad_function_call);

    common::CommonMessageHandler failing(
        [](const common::IMessageHandler::Message& message) { throw std::invalid_argument(message.fullMessage); });
    try {
        failing.process("refused", Level::Error, "", false);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "refused");
    }
}

}  // namespace
