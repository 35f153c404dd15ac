#pragma once

#include <filesystem>
#include <string>

namespace configuration {

// Configures the logger "default" from configuration text in the back end's syntax, replacing its
// earlier configuration (settings the text leaves out take the back end's defaults); every level
// writes to logFilePath, whatever the text says about file names. Throws std::invalid_argument,
// leaving the logger as it was, when a date-time format (in a FORMAT or in logFilePath) could
// expand to 30 characters or more, which the back end cannot hold.
void configureDefaultLogFromText(const std::string& configText, const std::string& logFilePath);

// Same, from a configuration file; settings the file leaves out take the back end's defaults.
// Throws like configureDefaultLogFromText.
void configureDefaultLog(const std::string& configFilePath, const std::string& logFilePath);

// The name a full log file is moved to at time `utcSeconds` (seconds since the epoch):
// its stem, "_", the UTC date and time as "%F_%H-%M-%S", and its extension.
std::filesystem::path rolledLogFileName(const std::filesystem::path& logFile, long long utcSeconds);

}  // namespace configuration
