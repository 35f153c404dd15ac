// Rig graph JSON: the "update" value of a scene file; what reads is written, read into a
// fresh graph and written again, and both texts must agree.
// Documented failures: cereal::Exception (malformed JSON, members of the wrong type),
// common::invalid_uuid (malformed id text) and std::runtime_error (unknown type names,
// unreadable ids, counts over the limits, groups nesting in a cycle).

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

using domain::hierarchy_update::HierarchyUpdate;

std::string saveText(const HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        domain::hierarchy_update::save(archive, update);
    }
    return out.str();
}

void loadText(const std::string& text, HierarchyUpdate& update) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    domain::hierarchy_update::load(archive, update);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    HierarchyUpdate update;
    try {
        loadText(vk_fuzz::text(data, size), update);
    } catch (const cereal::Exception&) {
        return 0;
    } catch (const common::invalid_uuid&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string first = saveText(update);
    HierarchyUpdate again;
    try {
        loadText(first, again);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("a saved rig graph does not read back: ") + e.what() + "\n" + first);
    }
    const std::string second = saveText(again);
    if (second != first) vk_fuzz::finding("the rig graph changed on a round trip:\n" + first + "\n" + second);
    return 0;
}
