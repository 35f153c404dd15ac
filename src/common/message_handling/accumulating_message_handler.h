#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/message_handling/i_message_handler.h"

namespace common {

// Collects messages in arrival order for later inspection; never drops or reorders them.
// Used by one thread at a time.
class AccumulatingMessageHandler : public IMessageHandler {
public:
    // What is kept beside each full text.
    struct MessageInfo {
        // Severity.
        Level level = Level::None;
        // The short text (a copy).
        std::string simpleMessage;
        // The display should prefix the time of arrival.
        bool needTimestamp = false;
    };
    using Entry = std::pair<std::string, MessageInfo>;

    AccumulatingMessageHandler();
    ~AccumulatingMessageHandler() override;

    // Appends the message at the end.
    void process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                 bool needTimestamp) override;

    // A copy of every entry (full text, info), oldest first.
    std::vector<Entry> messages() const;
    // True when any message arrived.
    bool hasMessages() const;
    // True when any message has level Warning (Error and Success do not count).
    bool hasWarning() const;

    // Every full text in arrival order, each followed by "\n"; empty without messages.
    std::string composedMessages() const;
    // The same over the last count messages only (all of them when count exceeds their number).
    std::string lastComposedMessages(std::size_t count) const;
    // The same over the messages whose level equals level.
    std::string messagesWithFilter(const Level& level) const;
    // messagesWithFilter(Level::Warning).
    std::string warnings() const;
    // messagesWithFilter(Level::Error).
    std::string errors() const;
    // messagesWithFilter(Level::Success).
    std::string successes() const;

private:
    std::vector<Entry> messages_;
};

}  // namespace common
