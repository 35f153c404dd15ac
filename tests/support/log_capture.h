#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <easylogging++.h>

#include "logger/scoped_logger.h"

namespace vk_test {

// One record that reached the back end.
struct LogRecord {
    el::Level level;
    std::string text;
    std::string function;
};

// Collects every record written while it lives; only one may live at a time.
class LogCapture {
public:
    LogCapture() {
        current() = this;
        el::Helpers::installLogDispatchCallback<Callback>("vk_test_capture");
        el::Configurations quiet;
        quiet.setToDefault();
        quiet.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
        quiet.setGlobally(el::ConfigurationType::ToFile, "false");
        el::Loggers::reconfigureLogger("default", quiet);
        logging::ScopedLogger::enabled = true;
    }
    ~LogCapture() {
        el::Helpers::uninstallLogDispatchCallback<Callback>("vk_test_capture");
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records;
    // Also print each record's text to stderr, where death tests look for it.
    bool echoToStderr = false;

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }

    class Callback : public el::LogDispatchCallback {
    protected:
        void handle(const el::LogDispatchData* data) override {
            if (current() == nullptr) return;
            const auto* message = data->logMessage();
            if (current()->echoToStderr) std::fprintf(stderr, "%s\n", message->message().c_str());
            current()->records.push_back({message->level(), message->message(), message->func()});
        }
    };
};

}  // namespace vk_test
