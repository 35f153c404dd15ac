#pragma once

#include <sstream>
#include <string>

namespace logging {

// The program's log levels; each maps onto the back end's level of the same name.
enum class Level : int { Info = 0, Warning = 1, Debug = 2, Error = 3, Fatal = 4, Trace = 5 };

// Source location of a statement. The strings are static literals and are not copied.
struct LogInfo {
    const char* file;
    int line;
    const char* function;
};

// Writes one finished text at a level and location into the logger "default".
// A level above Trace does nothing.
void log(Level level, const LogInfo& info, const std::string& text);

// One log statement in progress: text is streamed in and written when the object
// is destroyed at the end of the full expression.
class ScopedLogger {
public:
    ScopedLogger(Level level, const LogInfo& info);
    ~ScopedLogger();
    ScopedLogger(const ScopedLogger&) = delete;
    ScopedLogger& operator=(const ScopedLogger&) = delete;

    std::ostream& stream() { return stream_; }

    // Statements below Fatal are written only while this is true.
    static bool enabled;
    // Error, Fatal and Trace statements carry a back trace only while this is true.
    static bool stackTraceEnabled;

private:
    Level level_;
    LogInfo info_;
    std::ostringstream stream_;
};

// Logs a Fatal "Check failed: [cond] message" statement, which ends the program.
[[noreturn]] void checkFailed(const LogInfo& info, const char* condition, const std::string& message);

}  // namespace logging

#define VK_LOG_INFO_HERE             \
    ::logging::LogInfo {             \
        __FILE__, __LINE__, __func__ \
    }

namespace logging::detail {
inline bool isWritten(Level level) {
    return level == Level::Fatal || ScopedLogger::enabled;
}
}  // namespace logging::detail

// Usage: VK_LOG(Warning) << "text " << value;
// A statement that will not be written skips even its formatting; the if-else shape
// keeps the macro safe inside an unbraced if.
#define VK_LOG(LEVEL)                                             \
    if (!::logging::detail::isWritten(::logging::Level::LEVEL)) { \
    } else                                                        \
        ::logging::ScopedLogger(::logging::Level::LEVEL, VK_LOG_INFO_HERE).stream()

// Broken invariants only: outside input is validated and reported with exceptions.
// Usage: VK_CHECK(a <= b, "a must not exceed b");
#define VK_CHECK(COND, MESSAGE)                                         \
    do {                                                                \
        if (!(COND)) [[unlikely]] {                                     \
            ::logging::checkFailed(VK_LOG_INFO_HERE, #COND, (MESSAGE)); \
        }                                                               \
    } while (false)
