#include "common/utils/date.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "support/run_command.h"

namespace {

using common::Date;
using namespace std::chrono_literals;

Date::TimePoint secondsSinceEpoch(long long seconds) {
    return Date::TimePoint(std::chrono::seconds(seconds));
}

// The UTC text of an instant as GNU date writes it.
std::string gnuDate(long long seconds) {
    const std::string command = "LC_ALL=C date -u -d @" + std::to_string(seconds) + " '+%a %b %d %T %Y'";
    const auto lines = vk_test::runCommand(command).lines();
    return lines.empty() ? std::string() : lines.front();
}

// Runs the test body in another time zone and restores the old one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(DateTest, TextIsUtcAsGnuDateWritesIt) {
    for (long long seconds : {0LL, 1797401048LL, 951782400LL, 1709164799LL, -86400LL, 253402300799LL}) {
        const std::string expected = gnuDate(seconds);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Date(secondsSinceEpoch(seconds)).toString(), expected) << seconds;
        EXPECT_EQ(Date(expected).timePoint(), secondsSinceEpoch(seconds)) << expected;
    }
    EXPECT_EQ(Date(secondsSinceEpoch(1797401048)).toString(), "Wed Dec 16 06:04:08 2026");
}

TEST(DateTest, TextDropsTheFractionAndReadsBackTheWholeSecond) {
    const Date precise(secondsSinceEpoch(1797401048) + 999999us);
    EXPECT_EQ(precise.toString(), "Wed Dec 16 06:04:08 2026");
    EXPECT_EQ(Date(precise.toString()), Date(secondsSinceEpoch(1797401048)));
    EXPECT_NE(Date(precise.toString()), precise);
}

TEST(DateTest, RoundTripHoldsInEveryTimeZone) {
    const Date now;
    const Date whole(std::chrono::floor<std::chrono::seconds>(now.timePoint()));
    for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3", "Asia/Kolkata"}) {
        ScopedTimeZone scoped(zone);
        EXPECT_EQ(Date(whole.toString()), whole) << zone;
        EXPECT_EQ(Date(secondsSinceEpoch(1797401048)).toString(), "Wed Dec 16 06:04:08 2026") << zone;
        // Summer time in the northern zone.
        EXPECT_EQ(Date("Mon Jul 06 12:00:00 2026").toString(), "Mon Jul 06 12:00:00 2026") << zone;
    }
}

TEST(DateTest, DefaultIsNow) {
    const auto before = std::chrono::system_clock::now();
    const Date now;
    const auto after = std::chrono::system_clock::now();
    EXPECT_GE(now.timePoint(), std::chrono::floor<std::chrono::microseconds>(before));
    EXPECT_LE(now.timePoint(), after);
}

TEST(DateTest, MalformedTextThrows) {
    for (const std::string text : {"", "yesterday", "Wed Dec 16 25:04:08 2026", "Wed Foo 16 06:04:08 2026",
                                   "Wed Dec 16 06:04", "2026-12-16T06:04:08Z", "Wed Dec 32 06:04:08 2026"}) {
        try {
            Date parsed(text);
            ADD_FAILURE() << "accepted " << text << " as " << parsed.toString();
        } catch (const common::ZvkException& e) {
            EXPECT_EQ(std::string(e.what()), "invalid date string: " + text);
        }
    }
}

TEST(DateTest, DaysBeyondTheEndOfTheirMonthAreRefused) {
    // GNU date decides which days exist and names their weekday.
    const char* const days[] = {"30 Feb 2026", "29 Feb 2026", "29 Feb 2024", "29 Feb 2000",
                                "29 Feb 1900", "31 Apr 2026", "30 Apr 2026", "31 Jun 2025",
                                "31 Dec 2026", "31 Sep 2030", "31 Jan 2027", "28 Feb 2027"};
    int existing = 0;
    for (const std::string day : days) {
        const auto gnu =
            vk_test::runCommand("LC_ALL=C date -u -d '" + day + " 06:04:08' '+%a %b %d %T %Y' 2>/dev/null");
        const std::string month = day.substr(3, 3);
        const std::string text = "Wed " + month + " " + day.substr(0, 2) + " 06:04:08 " + day.substr(7);
        if (gnu.status == 0) {
            ++existing;
            const std::string written = gnu.lines().front();
            EXPECT_EQ(Date(written).toString(), written) << day;
            EXPECT_EQ(Date(text).toString(), written) << day;
        } else {
            EXPECT_THROW(Date{text}, common::ZvkException) << day;
        }
    }
    EXPECT_EQ(existing, 6);
}

}  // namespace
