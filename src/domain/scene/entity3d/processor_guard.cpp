#include "domain/scene/entity3d/processor_guard.h"

#include <utility>

#include "domain/scene/scene.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::ProcessorId id) : scene_(&scene), id_(id) {}

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::ProcessorId id, entity3d::Processor&& p,
                               entity3d::SelectionPriority priority)
    : scene_(&scene), id_(scene.addEntity3dProcessorWithId(id, std::move(p), priority)) {}

ProcessorGuard::ProcessorGuard(Scene& scene, entity3d::Processor&& p, entity3d::SelectionPriority priority)
    : scene_(&scene), id_(scene.addEntity3dProcessor(std::move(p), priority)) {}

ProcessorGuard::ProcessorGuard(ProcessorGuard&& other) noexcept
    : scene_(std::exchange(other.scene_, nullptr)), id_(std::exchange(other.id_, entity3d::ProcessorId{})) {}

ProcessorGuard& ProcessorGuard::operator=(ProcessorGuard&& other) noexcept {
    if (this != &other) {
        release();
        scene_ = std::exchange(other.scene_, nullptr);
        id_ = std::exchange(other.id_, entity3d::ProcessorId{});
    }
    return *this;
}

ProcessorGuard::~ProcessorGuard() {
    release();
}

void ProcessorGuard::release() noexcept {
    if (id_.isNull()) return;
    VK_CHECK(scene_, "a processor registration without its scene");
    // An exception here leaves a noexcept function and ends the program.
    scene_->removeEntity3DProcessor(id_);
    id_ = {};
}

void swap(ProcessorGuard& a, ProcessorGuard& b) noexcept {
    std::swap(a.scene_, b.scene_);
    std::swap(a.id_, b.id_);
}

}  // namespace domain::scene
