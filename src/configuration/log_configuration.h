#pragma once

#include <filesystem>
#include <string>

namespace configuration {

// Configures the logger "default" from configuration text in the back end's syntax;
// every level writes to logFilePath, whatever the text says.
void configureDefaultLogFromText(const std::string& configText, const std::string& logFilePath);

// Same, from a configuration file; settings the file leaves out take the back end's defaults.
void configureDefaultLog(const std::string& configFilePath, const std::string& logFilePath);

// The name a full log file is moved to at time `utcSeconds` (seconds since the epoch):
// its stem, "_", the UTC date and time as "%F_%H-%M-%S", and its extension.
std::filesystem::path rolledLogFileName(const std::filesystem::path& logFile, long long utcSeconds);

}  // namespace configuration
