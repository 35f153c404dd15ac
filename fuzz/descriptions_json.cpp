// Descriptions JSON: a scene file's descriptions storage, current or old form; what reads is
// written, read into a fresh storage and written again, and both texts must agree.
// Documented failures: cereal::Exception (malformed JSON, members of the wrong type),
// common::invalid_uuid (malformed id text) and common::ZvkException (an old link naming no
// description).

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "common/zvk_exception.h"
#include "domain/scene/model/descriptions/storage.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

using domain::scene::model::descriptions::Storage;

std::string saveText(const Storage& storage) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        // As in a scene file, other members come first: an empty storage writes nothing.
        common::json::writeMember(archive, "version", std::string("1.0.0"));
        storage.save(archive);
    }
    return out.str();
}

void loadText(const std::string& text, Storage& storage) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    storage.load(archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    Storage storage;
    try {
        loadText(vk_fuzz::text(data, size), storage);
    } catch (const cereal::Exception&) {
        return 0;
    } catch (const common::invalid_uuid&) {
        return 0;
    } catch (const common::ZvkException&) {
        return 0;
    }
    const std::string first = saveText(storage);
    Storage again;
    try {
        loadText(first, again);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("saved descriptions do not read back: ") + e.what() + "\n" + first);
    }
    const std::string second = saveText(again);
    if (second != first) vk_fuzz::finding("descriptions changed on a round trip:\n" + first + "\n" + second);
    return 0;
}
