#include "common/utils/date.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "common/zvk_exception.h"

namespace common {

namespace {

constexpr const char* kFormat = "%a %b %d %T %Y";

// Days of month `month` (0 for January) of `year` in the Gregorian calendar.
int daysInMonth(long long year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 1 && leap ? 29 : kDays[month];
}

}  // namespace

Date::Date() : timePoint_(std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now())) {}

Date::Date(TimePoint timePoint) : timePoint_(timePoint) {}

Date::Date(const std::string& text) {
    std::tm calendar{};
    std::istringstream stream(text);
    // Month and weekday names are English whatever the program's locale.
    stream.imbue(std::locale::classic());
    stream >> std::get_time(&calendar, kFormat);
    // The reader takes any day up to 31 in any month; the conversion would roll "Feb 30" over.
    if (stream.fail() || stream.bad() || calendar.tm_mday > daysInMonth(calendar.tm_year + 1900, calendar.tm_mon)) {
        throw ZvkException("invalid date string: " + text);
    }
    // The text is written in UTC, so it is read back as UTC: a header then compares equal
    // after a round trip whatever the reader's time zone.
    const std::time_t seconds = timegm(&calendar);
    timePoint_ = TimePoint(std::chrono::seconds(seconds));
}

std::string Date::toString() const {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(timePoint_);
    const std::tm calendar = fmt::gmtime(static_cast<std::time_t>(seconds.time_since_epoch().count()));
    return fmt::format(std::locale::classic(), "{:%a %b %d %T %Y}", calendar);
}

}  // namespace common
