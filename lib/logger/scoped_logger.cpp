#include "logger/scoped_logger.h"

#include <array>
#include <cstring>

#include <boost/stacktrace.hpp>
#include <easylogging++.h>

namespace logging {

bool ScopedLogger::enabled = true;
bool ScopedLogger::stackTraceEnabled = true;

namespace {

constexpr std::array<el::Level, 6> kLevels = {
    el::Level::Info, el::Level::Warning, el::Level::Debug, el::Level::Error, el::Level::Fatal, el::Level::Trace,
};

constexpr const char* kBacktraceBanner = "\n =============== Backtrace: ================= \n";
constexpr std::size_t kSkippedFrames = 1;
constexpr std::size_t kMaxFrames = 32;

bool carriesBacktrace(Level level) {
    return level == Level::Error || level == Level::Fatal || level == Level::Trace;
}

}  // namespace

void log(Level level, const LogInfo& info, const std::string& text) {
    const auto index = static_cast<int>(level);
    if (index < 0 || index >= static_cast<int>(kLevels.size())) return;
    el::base::Writer(kLevels[static_cast<std::size_t>(index)], info.file,
                     static_cast<el::base::type::LineNumber>(info.line), info.function,
                     el::base::DispatchAction::NormalLog)
            .construct(1, "default")
        << text.c_str();  // the record ends at the first NUL, as a C string does
}

ScopedLogger::ScopedLogger(Level level, const LogInfo& info) : level_(level), info_(info) {}

ScopedLogger::~ScopedLogger() {
    if (level_ != Level::Fatal && !enabled) return;
    try {
        if (carriesBacktrace(level_) && stackTraceEnabled) {
            stream_ << kBacktraceBanner;
            const boost::stacktrace::stacktrace trace(kSkippedFrames, kMaxFrames);
            if (!trace.empty()) stream_ << trace;
            stream_ << '\n' << std::flush;
        }
        log(level_, info_, stream_.str());
    } catch (...) {
        // A log statement must never throw out of a destructor; the text is lost.
    }
}

void checkFailed(const LogInfo& info, const char* condition, const std::string& message) {
    ScopedLogger(Level::Fatal, info).stream() << "Check failed: [" << condition << "] " << message;
    // The back end aborts after a Fatal record; this keeps the promise if it was configured not to.
    std::abort();
}

}  // namespace logging
