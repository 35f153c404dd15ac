#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include <boost/version.hpp>

namespace common {

// Thrown when id text does not parse; the text names the position and the reason,
// "Invalid UUID string at position <n>: <reason>".
class invalid_uuid : public std::runtime_error {
public:
    // position: characters consumed before the fault; reason: a short English phrase.
    invalid_uuid(std::ptrdiff_t position, const char* reason);
};

}  // namespace common

// Boost gained this type in 1.86; older Boost gets ours under the same name so
// callers can catch boost::uuids::invalid_uuid whatever Boost is installed.
#if BOOST_VERSION < 108600
namespace boost::uuids {
using invalid_uuid = ::common::invalid_uuid;
}  // namespace boost::uuids
#endif
