#pragma once

#include <functional>

#include "common/message_handling/i_message_handler.h"

namespace common {

// Forwards each message to a callback, synchronously on the calling thread. A callback
// that must reach another thread posts the Message itself.
class CommonMessageHandler : public IMessageHandler {
public:
    using Callback = std::function<void(const Message&)>;

    // callback receives every message; an empty one makes process throw std::bad_function_call.
    explicit CommonMessageHandler(Callback callback);
    ~CommonMessageHandler() override;

    // Builds a Message from copies of the arguments and calls the callback with it;
    // whatever the callback throws passes through.
    void process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                 bool needTimestamp) override;

private:
    Callback callback_;
};

}  // namespace common
