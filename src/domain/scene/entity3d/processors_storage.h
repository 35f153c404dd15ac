#pragma once

#include <functional>
#include <unordered_set>

#include "common/pimpl_ptr.h"
#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/processor.h"

namespace domain::scene::entity3d {

// Order in which processors are asked whether they own an object; lower is asked earlier
// and preferred. The scene registers its model processor with 1.
enum class SelectionPriority : int {};

// The scene's registry of processors, each with an id and a selection priority. Addresses of
// processors stay valid from addition to removal. Used from the scene's thread.
class ProcessorsStorage {
public:
    // One registered processor.
    struct ProcessorIdentity {
        ProcessorId id;
        Processor processor;
        SelectionPriority priority;
    };

    ProcessorsStorage();
    ~ProcessorsStorage();
    ProcessorsStorage(const ProcessorsStorage&) = delete;
    ProcessorsStorage& operator=(const ProcessorsStorage&) = delete;

    // Adds p under a new random id.
    ProcessorId addProcessor(Processor&& p, SelectionPriority priority);
    // Adds p under id; when id is taken, p is discarded and the existing processor stays.
    ProcessorId addProcessor(const ProcessorId& id, Processor&& p, SelectionPriority priority);
    // Removes and destroys the processor of id; nothing when there is none.
    void removeProcessor(const ProcessorId& id);
    // The processor of id, or null.
    const Processor* find(const ProcessorId& id) const;
    // The processor of id; common::ZvkException "processor for id({}) not found".
    const Processor& get(const ProcessorId& id) const;
    // The first candidate in priority order and every later processor of its priority
    // (candidates or not); empty when no record is a candidate.
    std::unordered_set<const Processor*> selectManyByPriority(
        const std::unordered_set<const Processor*>& candidates) const;
    // Calls fn on every record in priority order (equal priorities in order of addition);
    // fn returns false to stop.
    void forEachByPriority(const std::function<bool(const ProcessorIdentity&)>& fn) const;
    // Number of registered processors.
    std::size_t size() const;

private:
    struct Impl;
    common::PimplPtr<Impl> impl_;
};

// The first processor in priority order whose contains(id) is true; null when none.
const Processor* findProcessor(const Entity3d_id& id, const ProcessorsStorage& storage);
// As findProcessor; common::ZvkException "processor for object({}) not found".
const Processor& getProcessor(const Entity3d_id& id, const ProcessorsStorage& storage);
// The first processor that owns every id of the set (an empty set: the first one); null when none.
const Processor* findProcessor(const std::unordered_set<Entity3d_id>& ids, const ProcessorsStorage& storage);
// As findProcessor; common::ZvkException "processor for objects group not found".
const Processor& getProcessor(const std::unordered_set<Entity3d_id>& ids, const ProcessorsStorage& storage);

}  // namespace domain::scene::entity3d
