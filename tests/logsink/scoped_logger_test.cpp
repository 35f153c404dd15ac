#include "logger/scoped_logger.h"

#include <cstdio>
#include <string>
#include <vector>

#include <easylogging++.h>
#include <gtest/gtest.h>

namespace {

struct Record {
    el::Level level;
    std::string text;
    std::string function;
};

std::vector<Record>* g_records = nullptr;
bool g_echoToStderr = false;  // death tests read what the child printed

class CapturingCallback : public el::LogDispatchCallback {
protected:
    void handle(const el::LogDispatchData* data) override {
        if (g_records == nullptr) return;
        const auto* message = data->logMessage();
        if (g_echoToStderr) std::fprintf(stderr, "%s\n", message->message().c_str());
        g_records->push_back({message->level(), message->message(), message->func()});
    }
};

class ScopedLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_records = &records;
        el::Helpers::installLogDispatchCallback<CapturingCallback>("capture");
        el::Configurations quiet;
        quiet.setToDefault();
        quiet.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
        quiet.setGlobally(el::ConfigurationType::ToFile, "false");
        el::Loggers::reconfigureLogger("default", quiet);
        logging::ScopedLogger::enabled = true;
        logging::ScopedLogger::stackTraceEnabled = true;
    }
    void TearDown() override {
        el::Helpers::uninstallLogDispatchCallback<CapturingCallback>("capture");
        g_records = nullptr;
        logging::ScopedLogger::enabled = true;
        logging::ScopedLogger::stackTraceEnabled = true;
    }
    std::vector<Record> records;
};

constexpr const char* kBanner = "\n =============== Backtrace: ================= \n";

TEST_F(ScopedLoggerTest, LevelsMapOntoBackEndLevelsAndCarryBannerOnlyWhenSerious) {
    struct Case {
        logging::Level level;
        el::Level expected;
        bool banner;
    };
    const Case cases[] = {
        {logging::Level::Info, el::Level::Info, false},
        {logging::Level::Warning, el::Level::Warning, false},
        {logging::Level::Debug, el::Level::Debug, false},
        {logging::Level::Error, el::Level::Error, true},
        {logging::Level::Trace, el::Level::Trace, true},
    };
    for (const auto& c : cases) {
        records.clear();
        logging::ScopedLogger(c.level, VK_LOG_INFO_HERE).stream() << "text " << 42;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].level, c.expected);
        EXPECT_EQ(records[0].text.rfind("text 42", 0), 0u);
        EXPECT_EQ(records[0].text.find(kBanner) != std::string::npos, c.banner) << records[0].text;
        EXPECT_EQ(records[0].function, "TestBody");
    }
}

TEST_F(ScopedLoggerTest, SwitchesSilenceStatementsAndBacktraces) {
    logging::ScopedLogger::stackTraceEnabled = false;
    VK_LOG(Error) << "plain";
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "plain");

    logging::ScopedLogger::enabled = false;
    for (auto level : {logging::Level::Info, logging::Level::Warning, logging::Level::Debug,
                       logging::Level::Error, logging::Level::Trace}) {
        logging::ScopedLogger(level, VK_LOG_INFO_HERE).stream() << "dropped";
    }
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(ScopedLoggerTest, UnknownLevelIsDroppedAndTextEndsAtNul) {
    logging::ScopedLogger(static_cast<logging::Level>(6), VK_LOG_INFO_HERE).stream() << "never";
    EXPECT_TRUE(records.empty());
    logging::log(logging::Level::Info, VK_LOG_INFO_HERE, std::string("abc\0def", 7));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "abc");
}

using ScopedLoggerDeathTest = ScopedLoggerTest;

TEST_F(ScopedLoggerDeathTest, FatalEndsTheProgramEvenWhenDisabled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    logging::ScopedLogger::enabled = false;
    EXPECT_DEATH(VK_LOG(Fatal) << "the end", "");
}

TEST_F(ScopedLoggerDeathTest, FailedCheckWritesConditionAndMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto failingCheck = [] {
        g_echoToStderr = true;
        logging::ScopedLogger::stackTraceEnabled = false;
        const int a = 2, b = 1;
        VK_CHECK(a <= b, "a cannot exceed b");
    };
    EXPECT_DEATH(failingCheck(), "Check failed: \\[a <= b\\] a cannot exceed b");
}

}  // namespace
