#include "common/message_handling/common_message_handler.h"

#include <utility>

namespace common {

CommonMessageHandler::CommonMessageHandler(Callback callback) : callback_(std::move(callback)) {}

CommonMessageHandler::~CommonMessageHandler() = default;

void CommonMessageHandler::process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                                   bool needTimestamp) {
    callback_(Message{fullMessage, level, simpleMessage, needTimestamp});
}

}  // namespace common
