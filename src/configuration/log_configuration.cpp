#include "configuration/log_configuration.h"

#include <chrono>
#include <system_error>

#include <easylogging++.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

namespace configuration {

namespace fs = std::filesystem;

fs::path rolledLogFileName(const fs::path& logFile, long long utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    const auto name = fmt::format("{}_{:%F_%H-%M-%S}{}", logFile.stem().string(), fmt::gmtime(time),
                                  logFile.extension().string());
    return logFile.parent_path() / name;
}

namespace {

// Runs inside the back end's lock, after it closed the full file and before it reopens the
// same name truncated: whatever is not moved aside here is lost.
void moveFullLogAside(const char* fileName, std::size_t /*size*/) noexcept {
    try {
        const fs::path file(fileName);
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const auto target = rolledLogFileName(file, now.time_since_epoch().count());
        // Two roll-overs within one second would share a name; keep the earlier file.
        fs::path free = target;
        std::error_code ec;
        for (int n = 1; fs::exists(free, ec) && n < 1000; ++n) {
            free = target.parent_path() / fmt::format("{}_{}{}", target.stem().string(), n,
                                                      target.extension().string());
        }
        fs::rename(file, free, ec);
        // A failed rename (a read-only folder) cannot be reported from inside a log
        // statement; the back end then truncates the file and logging goes on.
    } catch (...) {
    }
}

void applyCommonSteps(el::Configurations& configurations, const std::string& logFilePath) {
    configurations.setGlobally(el::ConfigurationType::Filename, logFilePath);
    el::Loggers::reconfigureLogger("default", configurations);
    el::Loggers::addFlag(el::LoggingFlag::ImmediateFlush);
    el::Loggers::addFlag(el::LoggingFlag::StrictLogFileSizeCheck);
    el::Helpers::installPreRollOutCallback(moveFullLogAside);
}

}  // namespace

void configureDefaultLogFromText(const std::string& configText, const std::string& logFilePath) {
    el::Configurations configurations;
    configurations.parseFromText(configText);
    applyCommonSteps(configurations, logFilePath);
}

void configureDefaultLog(const std::string& configFilePath, const std::string& logFilePath) {
    el::Configurations configurations(configFilePath, /*useDefaultsForRemaining=*/true);
    applyCommonSteps(configurations, logFilePath);
}

}  // namespace configuration
