// Id, version and date text: the input read as each; what reads is written and read again
// and must give the same value.
// Documented failures: common::invalid_uuid (ids), std::runtime_error and std::out_of_range
// (versions), common::ZvkException (dates).

#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/guid.h"
#include "common/invalid_uuid.h"
#include "common/utils/date.h"
#include "common/utils/version.h"
#include "common/zvk_exception.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

void readId(const std::string& text) {
    Guid id;
    try {
        id = Guid::fromString(text);
    } catch (const common::invalid_uuid&) {
        return;
    }
    const std::string written = to_string(id);
    if (Guid::fromString(written) != id) vk_fuzz::finding("id \"" + text + "\" changed on a round trip: " + written);
}

void readVersion(const std::string& text) {
    common::Version version;
    try {
        version = common::Version::fromString(text);
    } catch (const std::out_of_range&) {
        return;
    } catch (const std::runtime_error&) {
        return;
    }
    const std::string written = version.toString();
    if (common::Version::fromString(written) != version) {
        vk_fuzz::finding("version \"" + text + "\" changed on a round trip: " + written);
    }
}

void readDate(const std::string& text) {
    std::string written;
    try {
        const common::Date date(text);
        written = date.toString();
        if (common::Date(written) != date)
            vk_fuzz::finding("date \"" + text + "\" changed on a round trip: " + written);
    } catch (const common::ZvkException& e) {
        // Only the text itself may be refused; the written form of a date must read.
        if (!written.empty()) vk_fuzz::finding("date \"" + text + "\" wrote unreadable text: " + written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    const std::string text = vk_fuzz::text(data, size);
    readId(text);
    readVersion(text);
    readDate(text);
    return 0;
}
