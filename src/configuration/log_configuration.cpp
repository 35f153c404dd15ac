#include "configuration/log_configuration.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <easylogging++.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

namespace configuration {

namespace fs = std::filesystem;

fs::path rolledLogFileName(const fs::path& logFile, long long utcSeconds) {
    const std::time_t time = static_cast<std::time_t>(utcSeconds);
    const auto name =
        fmt::format("{}_{:%F_%H-%M-%S}{}", logFile.stem().string(), fmt::gmtime(time), logFile.extension().string());
    return logFile.parent_path() / name;
}

namespace {

// The back end formats a record's date and time into a stack buffer of this many bytes and
// leaves it unterminated when the text fills it.
constexpr std::size_t kDateTimeBufferSize = 30;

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
            free =
                target.parent_path() / fmt::format("{}_{}{}", target.stem().string(), n, target.extension().string());
        }
        fs::rename(file, free, ec);
        // A failed rename (a read-only folder) cannot be reported from inside a log
        // statement; the back end then truncates the file and logging goes on.
    } catch (...) {}
}

// Width of the longest text each date-time specifier of the back end writes ("%A" Wednesday,
// "%B" September, "%g"/"%z" up to the sub-second width); an unknown specifier writes nothing.
std::size_t specifierWidth(char specifier, std::size_t subsecondWidth) {
    switch (specifier) {
        case 'A':
        case 'B':
            return 9;
        case 'a':
        case 'b':
            return 3;
        case 'Y':
            return 4;
        case 'd':
        case 'M':
        case 'y':
        case 'h':
        case 'H':
        case 'm':
        case 's':
        case 'F':
            return 2;
        case 'z':
        case 'g':
            return subsecondWidth;
        case '%':
            return 1;
        default:
            return 0;
    }
}

// The sub-second width the back end uses for a SUBSECOND_PRECISION value: 1 to 6 as given, else 3.
std::size_t subsecondWidthOf(std::string value) {
    const auto first = value.find_first_not_of(" \t\r\n");
    const auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    unsigned long long width = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
    if (value.empty() || end != value.data() + value.size()) {
        return 3;  // not a number: the back end reads 0
    }
    if (error != std::errc()) {
        return 6;  // a number the back end narrows in ways not worth predicting: assume the widest
    }
    return width >= 1 && width <= 6 ? static_cast<std::size_t>(width) : 3;
}

std::size_t maxExpansion(const std::string& dateTimeFormat, std::size_t subsecondWidth) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < dateTimeFormat.size(); ++i) {
        if (dateTimeFormat[i] == '%' && i + 1 < dateTimeFormat.size()) {
            length += specifierWidth(dateTimeFormat[++i], subsecondWidth);
        } else {
            ++length;  // a plain character, or a '%' at the end written as itself
        }
    }
    return length;
}

void checkDateTimeFormat(const std::string& dateTimeFormat, std::size_t subsecondWidth, const std::string& where) {
    const std::size_t length = maxExpansion(dateTimeFormat, subsecondWidth);
    if (length >= kDateTimeBufferSize) {
        throw std::invalid_argument(
            fmt::format("Log configuration refused: the date-time format \"{}\" of {} can expand to {} characters, "
                        "at most {} are allowed",
                        dateTimeFormat, where, length, kDateTimeBufferSize - 1));
    }
}

// The back end expands "%datetime{...}" of a log file name with three sub-second digits
// and, without braces, with its own short file-name format.
void checkLogFilePath(const std::string& logFilePath) {
    static constexpr std::string_view kSpecifier = "%datetime";
    for (auto at = logFilePath.find(kSpecifier); at != std::string::npos; at = logFilePath.find(kSpecifier, at + 1)) {
        if (at > 0 && logFilePath[at - 1] == '%') {
            // The back end's search past an escaped specifier reads beyond the text.
            throw std::invalid_argument("Log configuration refused: the log file path \"" + logFilePath +
                                        "\" holds an escaped %datetime");
        }
        const auto open = at + kSpecifier.size();
        std::string format = "%Y-%M-%d_%H-%m";
        if (open < logFilePath.size() && logFilePath[open] == '{') {
            const auto close = logFilePath.find('}', open);
            format = logFilePath.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        checkDateTimeFormat(format, 3, "the log file path");
    }
}

// Refuses what would make the back end read past its date-time buffer when a record is written.
void checkConfigurations(el::Configurations& configurations, const std::string& logFilePath) {
    std::size_t subsecondWidth = 3;
    for (const el::Configuration* conf : configurations.list()) {
        if (conf->configurationType() == el::ConfigurationType::SubsecondPrecision) {
            subsecondWidth = std::max(subsecondWidth, subsecondWidthOf(conf->value()));
        }
    }
    for (const el::Configuration* conf : configurations.list()) {
        if (conf->configurationType() == el::ConfigurationType::Format) {
            // The back end's own parse of the format finds the date-time format it will expand.
            const el::base::LogFormat format(conf->level(), conf->value());
            if (format.hasFlag(el::base::FormatFlags::DateTime)) {
                checkDateTimeFormat(format.dateTimeFormat(), subsecondWidth,
                                    std::string("level ") + el::LevelHelper::convertToString(conf->level()));
            }
        }
    }
    checkLogFilePath(logFilePath);
}

void applyCommonSteps(const el::Configurations& given, const std::string& logFilePath) {
    // The back end merges a new configuration into the logger's current one; starting from a
    // complete set of the back end's defaults makes every setting the given one leaves out
    // return to its default, so the result does not depend on earlier configurations.
    el::Configurations configurations;
    configurations.setToDefault();
    configurations.setFromBase(const_cast<el::Configurations*>(&given));
    // Every level and the global level itself: a file name left at the global level would be
    // created first, and an unwritable one would switch file logging off for all levels.
    configurations.set(el::Level::Global, el::ConfigurationType::Filename, logFilePath);
    checkConfigurations(configurations, logFilePath);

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
