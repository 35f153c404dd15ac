// Rig graph JSON: the "update" value of a scene file, read two ways. As the bare document:
// what reads is written, read into a fresh graph and written again, and both texts must
// agree. As a scene object holding it under "update", the way the scene file reader takes
// it: a refused input must leave the graph already held untouched, and an accepted one must
// come back the same through the scene file writer.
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

// A scene object as the scene file writes it: "objects", then "update".
std::string saveSceneText(const HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "objects");
        archive.finishNode();
        domain::hierarchy_update::saveUpdateMember(archive, update);
    }
    return out.str();
}

void loadSceneText(const std::string& text, HierarchyUpdate& update) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    domain::hierarchy_update::loadUpdateMember(archive, update);
}

// True when reading failed with a documented error.
template <class Read>
bool refused(Read&& read) {
    try {
        read();
    } catch (const cereal::Exception&) {
        return true;
    } catch (const common::invalid_uuid&) {
        return true;
    } catch (const std::runtime_error&) {
        return true;
    }
    return false;
}

void bareDocument(const std::string& input) {
    HierarchyUpdate update;
    if (refused([&] { loadText(input, update); })) return;
    const std::string first = saveText(update);
    HierarchyUpdate again;
    try {
        loadText(first, again);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("a saved rig graph does not read back: ") + e.what() + "\n" + first);
    }
    const std::string second = saveText(again);
    if (second != first) vk_fuzz::finding("the rig graph changed on a round trip:\n" + first + "\n" + second);
}

void sceneMember(const std::string& input) {
    HierarchyUpdate held = HierarchyUpdate::withRootGroup("held");
    const std::string before = saveText(held);
    if (refused([&] { loadSceneText(input, held); })) {
        if (saveText(held) != before) vk_fuzz::finding("a refused scene file changed the graph held:\n" + input);
        return;
    }
    const std::string first = saveSceneText(held);
    HierarchyUpdate again = HierarchyUpdate::withRootGroup("held");
    try {
        loadSceneText(first, again);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("a saved scene's rig graph does not read back: ") + e.what() + "\n" + first);
    }
    const std::string second = saveSceneText(again);
    if (second != first) vk_fuzz::finding("a scene's rig graph changed on a round trip:\n" + first + "\n" + second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    const std::string input = vk_fuzz::text(data, size);
    bareDocument(input);
    sceneMember(input);
    return 0;
}
