#pragma once

#include <stdexcept>
#include <string>

namespace common {

// The program's own exception. what() is the message unchanged; every construction
// writes "ZvkException: " + message to the log at Trace, with a back trace when enabled.
class ZvkException : public std::runtime_error {
public:
    // message: clear English text of the failure.
    explicit ZvkException(const std::string& message);
};

}  // namespace common
