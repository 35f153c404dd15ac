#pragma once

#include "domain/scene/entity3d/processor.h"
#include "domain/scene/entity3d/processors_storage.h"

namespace domain::scene {

class Scene;

// A move-only scoped registration of one processor with one scene; the destructor
// unregisters it.
class ProcessorGuard {
public:
    // Holds nothing.
    ProcessorGuard() = default;
    // Takes over a registration made elsewhere; registers nothing.
    ProcessorGuard(Scene& scene, entity3d::ProcessorId id);
    // Registers p under id (common::ZvkException "processor {} already exists" when taken).
    ProcessorGuard(Scene& scene, entity3d::ProcessorId id, entity3d::Processor&& p,
                   entity3d::SelectionPriority priority);
    // Registers p under a new id.
    ProcessorGuard(Scene& scene, entity3d::Processor&& p, entity3d::SelectionPriority priority);
    ProcessorGuard(ProcessorGuard&& other) noexcept;
    // Ends the registration held before and takes the other's.
    ProcessorGuard& operator=(ProcessorGuard&& other) noexcept;
    ProcessorGuard(const ProcessorGuard&) = delete;
    ProcessorGuard& operator=(const ProcessorGuard&) = delete;
    ~ProcessorGuard();

    // The registered id; null when holding nothing.
    entity3d::ProcessorId getId() const { return id_; }

    friend void swap(ProcessorGuard& a, ProcessorGuard& b) noexcept;

private:
    void release() noexcept;

    Scene* scene_ = nullptr;
    entity3d::ProcessorId id_;
};

}  // namespace domain::scene
