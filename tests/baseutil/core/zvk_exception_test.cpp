#include "common/zvk_exception.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

class ZvkExceptionTest : public ::testing::Test {
protected:
    void TearDown() override { logging::ScopedLogger::stackTraceEnabled = true; }
    vk_test::LogCapture capture;
};

TEST_F(ZvkExceptionTest, WhatIsTheMessageAndTheLogLineIsPrefixed) {
    logging::ScopedLogger::stackTraceEnabled = false;
    const common::ZvkException e("Data with 42 id is missing");
    EXPECT_STREQ(e.what(), "Data with 42 id is missing");
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].level, el::Level::Trace);
    EXPECT_EQ(capture.records[0].text, "ZvkException: Data with 42 id is missing");
    EXPECT_EQ(capture.records[0].function, "ZvkException");
}

TEST_F(ZvkExceptionTest, CaughtExceptionIsStillLoggedWithABackTrace) {
    logging::ScopedLogger::stackTraceEnabled = true;
    try {
        throw common::ZvkException("lost");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "lost");
    }
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].text.rfind("ZvkException: lost\n =============== Backtrace:", 0), 0u)
        << capture.records[0].text;
}

TEST_F(ZvkExceptionTest, CaughtAsStdException) {
    EXPECT_THROW(throw common::ZvkException("x"), std::exception);
    EXPECT_THROW(throw common::ZvkException(""), std::runtime_error);
}

}  // namespace
