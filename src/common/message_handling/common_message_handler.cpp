#include "common/message_handling/common_message_handler.h"

#include <utility>

namespace common {

CommonMessageHandler::CommonMessageHandler(Callback callback) : m_callback(std::move(callback)) {}

CommonMessageHandler::~CommonMessageHandler() = default;

void CommonMessageHandler::process(const std::string& fullMessage, Level level, const std::string& simpleMessage,
                                   bool needTimestamp) {
    m_callback(Message{fullMessage, level, simpleMessage, needTimestamp});
}

}  // namespace common
