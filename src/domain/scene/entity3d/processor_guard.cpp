#include "domain/scene/entity3d/processor_guard.h"

#include <utility>

#include "domain/scene/scene.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::ProcessorId id) : scene(&scene), id(id) {}

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::ProcessorId id, entity3d::Processor&& p,
                               entity3d::SelectionPriority priority)
    : scene(&scene), id(scene.addEntity3dProcessorWithId(id, std::move(p), priority)) {}

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::Processor&& p, entity3d::SelectionPriority priority)
    : scene(&scene), id(scene.addEntity3dProcessor(std::move(p), priority)) {}

ProcessorGuard::ProcessorGuard(ProcessorGuard&& other) noexcept
    : scene(std::exchange(other.scene, nullptr)), id(std::exchange(other.id, entity3d::ProcessorId{})) {}

ProcessorGuard& ProcessorGuard::operator=(ProcessorGuard&& other) noexcept {
    if (this != &other) {
        release();
        scene = std::exchange(other.scene, nullptr);
        id = std::exchange(other.id, entity3d::ProcessorId{});
    }
    return *this;
}

ProcessorGuard::~ProcessorGuard() {
    release();
}

void ProcessorGuard::release() noexcept {
    if (id.isNull()) return;
    VK_CHECK(scene, "a processor registration without its scene");
    // An exception here leaves a noexcept function and ends the program.
    scene->removeEntity3DProcessor(id);
    id = {};
}

void swap(ProcessorGuard& a, ProcessorGuard& b) noexcept {
    std::swap(a.scene, b.scene);
    std::swap(a.id, b.id);
}

}  // namespace domain::scene
