#include "logger/scoped_logger.h"

#include <string>

#include <easylogging++.h>
#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

class ScopedLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        logging::ScopedLogger::enabled = true;
        logging::ScopedLogger::stackTraceEnabled = true;
    }
    void TearDown() override {
        logging::ScopedLogger::enabled = true;
        logging::ScopedLogger::stackTraceEnabled = true;
    }
    vk_test::LogCapture capture;
};

constexpr const char* kBanner = "\n =============== Backtrace: ================= \n";

TEST_F(ScopedLoggerTest, LevelsMapOntoBackEndLevelsAndCarryBannerOnlyWhenSerious) {
    struct Case {
        logging::Level level;
        el::Level expected;
        bool banner;
    };
    const Case cases[] = {
        {logging::Level::Info, el::Level::Info, false},   {logging::Level::Warning, el::Level::Warning, false},
        {logging::Level::Debug, el::Level::Debug, false}, {logging::Level::Error, el::Level::Error, true},
        {logging::Level::Trace, el::Level::Trace, true},
    };
    for (const auto& c : cases) {
        capture.records.clear();
        logging::ScopedLogger(c.level, VK_LOG_INFO_HERE).stream() << "text " << 42;
        ASSERT_EQ(capture.records.size(), 1u);
        const auto& record = capture.records[0];
        EXPECT_EQ(record.level, c.expected);
        EXPECT_EQ(record.text.rfind("text 42", 0), 0u);
        EXPECT_EQ(record.text.find(kBanner) != std::string::npos, c.banner) << record.text;
        EXPECT_EQ(record.function, "TestBody");
    }
}

TEST_F(ScopedLoggerTest, SwitchesSilenceStatementsAndBacktraces) {
    logging::ScopedLogger::stackTraceEnabled = false;
    VK_LOG(Error) << "plain";
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].text, "plain");

    logging::ScopedLogger::enabled = false;
    for (auto level : {logging::Level::Info, logging::Level::Warning, logging::Level::Debug, logging::Level::Error,
                       logging::Level::Trace}) {
        logging::ScopedLogger(level, VK_LOG_INFO_HERE).stream() << "dropped";
        VK_LOG(Info) << "dropped too";
    }
    EXPECT_EQ(capture.records.size(), 1u);
}

TEST_F(ScopedLoggerTest, UnknownLevelIsDroppedAndTextEndsAtNul) {
    logging::ScopedLogger(static_cast<logging::Level>(6), VK_LOG_INFO_HERE).stream() << "never";
    EXPECT_TRUE(capture.records.empty());
    logging::log(logging::Level::Info, VK_LOG_INFO_HERE, std::string("abc\0def", 7));
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].text, "abc");
}

TEST_F(ScopedLoggerTest, MacroIsSafeInsideAnUnbracedIf) {
    bool elseTaken = false;
    const bool condition = false;
    if (condition)
        VK_LOG(Info) << "not written";
    else
        elseTaken = true;
    EXPECT_TRUE(elseTaken);
    EXPECT_TRUE(capture.records.empty());
}

using ScopedLoggerDeathTest = ScopedLoggerTest;

TEST_F(ScopedLoggerDeathTest, FatalEndsTheProgramEvenWhenDisabled) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    logging::ScopedLogger::enabled = false;
    EXPECT_DEATH(VK_LOG(Fatal) << "the end", "");
}

TEST_F(ScopedLoggerDeathTest, FailedCheckWritesConditionAndMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto failingCheck = [this] {
        capture.echoToStderr = true;
        logging::ScopedLogger::stackTraceEnabled = false;
        const int a = 2, b = 1;
        VK_CHECK(a <= b, "a cannot exceed b");
    };
    EXPECT_DEATH(failingCheck(), "Check failed: \\[a <= b\\] a cannot exceed b");
}

}  // namespace
