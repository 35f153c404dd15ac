// kv7 animation file: the header and pose section read from arbitrary bytes; a file that reads
// holds F × N records in frame-major order. Files of a few frames are then imported into a
// small rig and undone, which must restore the rig's frame count. Documented failures:
// std::runtime_error with the format's messages.

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "domain/scene/command_manager.h"
#include "domain/scene/kv7_loader.h"
#include "fuzz_target.h"
#include "kv7_scene.h"
#include "logger/scoped_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace kv7 = domain::scene::kv7_loader;
    logging::ScopedLogger::enabled = false;
    const std::string text = vk_fuzz::text(data, size);
    kv7::PoseSection pose;
    try {
        std::istringstream in(text);
        pose = kv7::read(in);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const auto joints = pose.indices.size();
    if (pose.records.size() != static_cast<std::size_t>(pose.frames) * joints) {
        vk_fuzz::finding("a read pose section holds another number of records than F × N");
    }
    for (std::size_t i = 0; i < pose.records.size(); ++i) {
        const auto& record = pose.records[i];
        if (record.frame != static_cast<std::int32_t>(i / joints) ||
            record.column != static_cast<std::int32_t>(i % joints)) {
            vk_fuzz::finding("records out of frame-major order");
        }
    }
    if (pose.frames > 16) return 0;
    static const auto scene = vk_fuzz::kv7Scene(4);
    const auto frames = scene->get_animation().size();
    try {
        std::istringstream in(text);
        kv7::load(in, *scene, nullptr);
    } catch (const std::runtime_error& e) {
        vk_fuzz::finding(std::string("a file that reads does not import: ") + e.what());
    }
    scene->getCommandManager().undo();
    scene->getCommandManager().fullClear();
    if (scene->get_animation().size() != frames) vk_fuzz::finding("undoing an import left another frame count");
    return 0;
}
