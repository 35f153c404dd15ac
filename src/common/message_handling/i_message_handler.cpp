#include "common/message_handling/i_message_handler.h"

namespace common {

// Defined here so the interface's vtable lives in one library.
IMessageHandler::~IMessageHandler() = default;

}  // namespace common
