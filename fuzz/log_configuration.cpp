// The log configuration text: the logger "default" configured from the input, then one record
// written at each level, so the formats the text sets are used.
// Documented failure: std::invalid_argument (a configuration the back end cannot hold).

#include "configuration/log_configuration.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process for the log file and its rolled-over copies, emptied after each
// input so a long run cannot fill the disk.
class Sandbox {
public:
    Sandbox() : folder_(fs::temp_directory_path() / ("vk_fuzz_log_" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string logFile() const { return (folder_ / "fuzz.log").string(); }

    void empty() const {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
            // The logger keeps its file open and appends: truncated, it stays small.
            if (entry.path().filename() == "fuzz.log") {
                fs::resize_file(entry.path(), 0, ignored);
            } else {
                fs::remove_all(entry.path(), ignored);
            }
        }
    }

private:
    fs::path folder_;
};

// A file name in the text would let the fuzzer create files anywhere on the machine should
// the override of file names ever fail; such inputs are not tried.
bool namesAFile(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find("filename") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Sandbox sandbox;
    const std::string text = vk_fuzz::text(data, size);
    if (namesAFile(text)) return 0;
    try {
        configuration::configureDefaultLogFromText(text, sandbox.logFile());
    } catch (const std::invalid_argument&) {
        return 0;
    }
    logging::ScopedLogger::enabled = true;
    for (const auto level : {logging::Level::Info, logging::Level::Warning, logging::Level::Debug,
                             logging::Level::Error, logging::Level::Trace}) {
        logging::log(level, VK_LOG_INFO_HERE, "fuzz record");
    }
    sandbox.empty();
    return 0;
}
