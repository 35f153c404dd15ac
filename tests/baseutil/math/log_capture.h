#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <easylogging++.h>

namespace vk_test {

// Collects the statements written to the log while an instance lives; nothing reaches the console.
class LogCapture {
public:
    struct Record {
        el::Level level;
        std::string text;
    };

    // echoToStderr: also print each statement, for death tests that match the child's output.
    explicit LogCapture(bool echoToStderr = false) {
        s_records = &m_records;
        s_echo = echoToStderr;
        el::Helpers::installLogDispatchCallback<Callback>("vk_test_capture");
        el::Configurations quiet;
        quiet.setToDefault();
        quiet.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
        quiet.setGlobally(el::ConfigurationType::ToFile, "false");
        el::Loggers::reconfigureLogger("default", quiet);
    }
    ~LogCapture() {
        el::Helpers::uninstallLogDispatchCallback<Callback>("vk_test_capture");
        s_records = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Record>& records() const { return m_records; }

private:
    class Callback : public el::LogDispatchCallback {
    protected:
        void handle(const el::LogDispatchData* data) override {
            if (s_echo) std::fprintf(stderr, "%s\n", data->logMessage()->message().c_str());
            if (s_records != nullptr) s_records->push_back({data->logMessage()->level(), data->logMessage()->message()});
        }
    };

    inline static std::vector<Record>* s_records = nullptr;
    inline static bool s_echo = false;
    std::vector<Record> m_records;
};

}  // namespace vk_test
