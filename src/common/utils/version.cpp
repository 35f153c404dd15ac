#include "common/utils/version.h"

#include <stdexcept>

#include <boost/regex.hpp>
#include <fmt/format.h>

namespace common {

Version Version::fromString(const std::string& text) {
    // Dots only: with any character as separator, "12345" would read as 1.3.5.
    static const boost::regex pattern("^([0-9]+)\\.([0-9]+)\\.([0-9]+)$");
    boost::smatch match;
    if (!boost::regex_search(text, match, pattern)) {
        throw std::runtime_error("Version string: " + text + " has the wrong format");
    }
    return Version{std::stoi(match.str(1)), std::stoi(match.str(2)), std::stoi(match.str(3))};
}

std::string Version::toString() const {
    return fmt::format("{}.{}.{}", major, minor, patch);
}

}  // namespace common
