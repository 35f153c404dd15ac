#pragma once

#include <chrono>
#include <string>

namespace common {

// A point in time, to the microsecond, as written into project file headers.
class Date {
public:
    // Microseconds since the Unix epoch on the system clock.
    using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

    // The current time.
    Date();
    // The given time, unchanged.
    explicit Date(TimePoint timePoint);
    // Reads the text form ("Wed Dec 16 06:04:08 2026", UTC); throws common::ZvkException
    // "invalid date string: <text>" when it does not parse.
    explicit Date(const std::string& text);

    // The time as "%a %b %d %T %Y" in UTC, whole seconds (the fraction is dropped).
    std::string toString() const;
    // The stored time.
    TimePoint timePoint() const { return timePoint_; }

    // Exact to the microsecond.
    friend bool operator==(const Date&, const Date&) = default;

private:
    TimePoint timePoint_;
};

}  // namespace common
