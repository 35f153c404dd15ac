#include "domain/scene/entity3d/processors_storage.h"

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"

namespace domain::scene::entity3d {

namespace {
namespace bmi = boost::multi_index;
struct byPriority {};
using Records = bmi::multi_index_container<
    ProcessorsStorage::ProcessorIdentity,
    bmi::indexed_by<bmi::hashed_unique<bmi::member<ProcessorsStorage::ProcessorIdentity, ProcessorId,
                                                   &ProcessorsStorage::ProcessorIdentity::id>,
                                       std::hash<ProcessorId>>,
                    // Ordered non-unique indices insert equal keys after the existing ones,
                    // so equal priorities keep the order of addition.
                    bmi::ordered_non_unique<bmi::tag<byPriority>,
                                            bmi::member<ProcessorsStorage::ProcessorIdentity, SelectionPriority,
                                                        &ProcessorsStorage::ProcessorIdentity::priority>>>>;

bool owns(const Processor& processor, const Entity3d_id& id) {
    const auto* identity = processor.findInterface<interfaces::Identity>();
    return identity && identity->isDef<interfaces::Identity::contains>() &&
           identity->get<interfaces::Identity::contains>()(id);
}
}  // namespace

struct ProcessorsStorage::Impl {
    Records records;
};

ProcessorsStorage::ProcessorsStorage() : impl_(common::PimplPtr<Impl>::make()) {}
ProcessorsStorage::~ProcessorsStorage() = default;

ProcessorId ProcessorsStorage::addProcessor(Processor&& p, SelectionPriority priority) {
    return addProcessor(ProcessorId(Guid::generateGuid()), std::move(p), priority);
}

ProcessorId ProcessorsStorage::addProcessor(const ProcessorId& id, Processor&& p, SelectionPriority priority) {
    impl_->records.insert(ProcessorIdentity{id, std::move(p), priority});
    return id;
}

void ProcessorsStorage::removeProcessor(const ProcessorId& id) {
    impl_->records.erase(id);
}

const Processor* ProcessorsStorage::find(const ProcessorId& id) const {
    auto it = impl_->records.find(id);
    return it == impl_->records.end() ? nullptr : &it->processor;
}

const Processor& ProcessorsStorage::get(const ProcessorId& id) const {
    const Processor* p = find(id);
    if (!p) throw common::ZvkException(fmt::format("processor for id({}) not found", to_string(id)));
    return *p;
}

std::unordered_set<const Processor*> ProcessorsStorage::selectManyByPriority(
    const std::unordered_set<const Processor*>& candidates) const {
    std::unordered_set<const Processor*> result;
    const SelectionPriority* best = nullptr;
    for (const auto& record : impl_->records.get<byPriority>()) {
        if (best) {
            if (record.priority != *best) break;
            result.insert(&record.processor);
        } else if (candidates.count(&record.processor)) {
            best = &record.priority;
            result.insert(&record.processor);
        }
    }
    return result;
}

void ProcessorsStorage::forEachByPriority(const std::function<bool(const ProcessorIdentity&)>& fn) const {
    for (const auto& record : impl_->records.get<byPriority>()) {
        if (!fn(record)) return;
    }
}

std::size_t ProcessorsStorage::size() const {
    return impl_->records.size();
}

const Processor* findProcessor(const Entity3d_id& id, const ProcessorsStorage& storage) {
    const Processor* found = nullptr;
    storage.forEachByPriority([&](const ProcessorsStorage::ProcessorIdentity& record) {
        if (owns(record.processor, id)) found = &record.processor;
        return found == nullptr;
    });
    return found;
}

const Processor& getProcessor(const Entity3d_id& id, const ProcessorsStorage& storage) {
    const Processor* p = findProcessor(id, storage);
    if (!p) throw common::ZvkException(fmt::format("processor for object({}) not found", to_string(id)));
    return *p;
}

const Processor* findProcessor(const std::unordered_set<Entity3d_id>& ids, const ProcessorsStorage& storage) {
    const Processor* found = nullptr;
    storage.forEachByPriority([&](const ProcessorsStorage::ProcessorIdentity& record) {
        bool all = true;
        for (const auto& id : ids) {
            if (!owns(record.processor, id)) {
                all = false;
                break;
            }
        }
        if (all) found = &record.processor;
        return found == nullptr;
    });
    return found;
}

const Processor& getProcessor(const std::unordered_set<Entity3d_id>& ids, const ProcessorsStorage& storage) {
    const Processor* p = findProcessor(ids, storage);
    if (!p) throw common::ZvkException("processor for objects group not found");
    return *p;
}

}  // namespace domain::scene::entity3d
