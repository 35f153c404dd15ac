#pragma once

#include <string>

namespace common {

// Sink for user-facing messages (the lines a user sees in the event log).
class IMessageHandler {
public:
    // Severity of a user message.
    enum class Level : int { None = 0, Info = 1, Warning = 2, Error = 3, Success = 4 };

    // One user message; owns copies of its texts, so it outlives the call that made it.
    struct Message {
        // The full text.
        std::string fullMessage;
        // Severity.
        Level level = Level::None;
        // A short form of the text for compact displays.
        std::string simpleMessage;
        // The display should prefix the time of arrival.
        bool needTimestamp = false;
    };

    virtual ~IMessageHandler();

    // Takes one message: its full text, severity, short text and whether it wants a time stamp.
    virtual void process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                         bool needTimestamp) = 0;
};

}  // namespace common
