// kv7 bones-id XML: bone names and ids read from arbitrary text (no nesting deep enough to
// exhaust the stack reaches the parser); texts that read are applied to a small rig and undone.
// Documented failures: common::ZvkException (malformed XML, missing elements or attributes) and
// std::invalid_argument or std::out_of_range (an ID that is no int).

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/kv7_loader.h"
#include "fuzz_target.h"
#include "kv7_scene.h"
#include "logger/scoped_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kv7 = domain::scene::kv7_loader;
    logging::ScopedLogger::enabled = false;
    const std::string text = vk_fuzz::text(data, size);
    try {
        kv7::readBonesId(text);
    } catch (const common::ZvkException&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::out_of_range&) {
        return 0;
    }
    static const auto scene = vk_fuzz::kv7Scene(2);
    try {
        std::istringstream in(text);
        kv7::loadBonesId(in, *scene);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("a bones-id text that reads does not apply: ") + e.what());
    }
    if (!scene->getCommandManager().undo()) vk_fuzz::finding("applying bones ids made no undo step");
    scene->getCommandManager().fullClear();
    return 0;
}
