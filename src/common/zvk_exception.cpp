#include "common/zvk_exception.h"

#include "logger/scoped_logger.h"

namespace common {

ZvkException::ZvkException(const std::string& message) : std::runtime_error(message) {
    // Logged here so that an exception caught and swallowed later still leaves a trace.
    VK_LOG(Trace) << "ZvkException: " << message;
}

}  // namespace common
