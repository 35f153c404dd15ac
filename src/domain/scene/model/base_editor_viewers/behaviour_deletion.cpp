#include <algorithm>
#include <vector>

#include <rttr/type>

#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
using Impl = BehaviourEditorBaseImpl;

// The four id sets of one clean-up.
struct DeletedIds {
    const Impl::BehaviourIds& behaviours;
    const Impl::ObjectIds& objects;
    const Impl::DataIds& data;
    const Impl::SettingIds& settings;

    const Impl::BehaviourIds& of(const Impl::BehaviourId*) const { return behaviours; }
    const Impl::ObjectIds& of(const Impl::ObjectId*) const { return objects; }
    const Impl::DataIds& of(const Impl::DataId*) const { return data; }
    const Impl::SettingIds& of(const Impl::SettingId*) const { return settings; }
};

// Which id kinds a property holds; strings, Guids and asset ids never take part.
enum class Kind { None, Data, Setting, Object, Behaviour, DataRange, SettingRange, ObjectRange, BehaviourRange };

Kind kindOf(const rttr::type& type) {
    static const rttr::type data = rttr::type::get<Impl::DataId>();
    static const rttr::type setting = rttr::type::get<Impl::SettingId>();
    static const rttr::type object = rttr::type::get<Impl::ObjectId>();
    static const rttr::type behaviour = rttr::type::get<Impl::BehaviourId>();
    static const rttr::type dataRange = rttr::type::get<std::vector<Impl::DataId>*>();
    static const rttr::type settingRange = rttr::type::get<std::vector<Impl::SettingId>*>();
    static const rttr::type objectRange = rttr::type::get<std::vector<Impl::ObjectId>*>();
    static const rttr::type behaviourRange = rttr::type::get<std::vector<Impl::BehaviourId>*>();
    if (type == data) return Kind::Data;
    if (type == setting) return Kind::Setting;
    if (type == object) return Kind::Object;
    if (type == behaviour) return Kind::Behaviour;
    if (type == dataRange) return Kind::DataRange;
    if (type == settingRange) return Kind::SettingRange;
    if (type == objectRange) return Kind::ObjectRange;
    if (type == behaviourRange) return Kind::BehaviourRange;
    return Kind::None;
}

struct Hit {
    rttr::property property;
    Kind kind;
};

template <class Id>
bool singleHit(const rttr::variant& value, const DeletedIds& deleted) {
    const auto& set = deleted.of(static_cast<const Id*>(nullptr));
    return !set.empty() && set.count(value.get_value<Id>()) != 0;
}

template <class Id>
bool rangeHit(const rttr::variant& value, const DeletedIds& deleted) {
    const auto& set = deleted.of(static_cast<const Id*>(nullptr));
    if (set.empty()) return false;
    const auto* vector = value.get_value<std::vector<Id>*>();
    return vector != nullptr &&
           std::any_of(vector->begin(), vector->end(), [&](const Id& id) { return set.count(id) != 0; });
}

bool isHit(const rttr::variant& value, Kind kind, const DeletedIds& deleted) {
    switch (kind) {
        case Kind::Data:
            return singleHit<Impl::DataId>(value, deleted);
        case Kind::Setting:
            return singleHit<Impl::SettingId>(value, deleted);
        case Kind::Object:
            return singleHit<Impl::ObjectId>(value, deleted);
        case Kind::Behaviour:
            return singleHit<Impl::BehaviourId>(value, deleted);
        case Kind::DataRange:
            return rangeHit<Impl::DataId>(value, deleted);
        case Kind::SettingRange:
            return rangeHit<Impl::SettingId>(value, deleted);
        case Kind::ObjectRange:
            return rangeHit<Impl::ObjectId>(value, deleted);
        case Kind::BehaviourRange:
            return rangeHit<Impl::BehaviourId>(value, deleted);
        case Kind::None:
            return false;
    }
    return false;
}

template <class Id>
void cleanRange(Behaviour& behaviour, const rttr::property& property, const DeletedIds& deleted) {
    const auto& set = deleted.of(static_cast<const Id*>(nullptr));
    auto* vector = property.get_value(rttr::instance(behaviour)).template get_value<std::vector<Id>*>();
    if (vector == nullptr) return;
    const auto gone = [&](const Id& id) { return set.count(id) != 0; };
    // Named fields keep their positions: only the entity goes.
    if (usesTopologicalBehaviourFields(behaviour, property)) {
        std::replace_if(vector->begin(), vector->end(), gone, Id());
    } else {
        vector->erase(std::remove_if(vector->begin(), vector->end(), gone), vector->end());
    }
    property.set_value(rttr::instance(behaviour), vector);
}

void reset(Behaviour& behaviour, const Hit& hit) {
    const rttr::instance instance(behaviour);
    switch (hit.kind) {
        case Kind::Data:
            hit.property.set_value(instance, Impl::DataId());
            break;
        case Kind::Setting:
            hit.property.set_value(instance, Impl::SettingId());
            break;
        case Kind::Object:
            hit.property.set_value(instance, Impl::ObjectId());
            break;
        case Kind::Behaviour:
            hit.property.set_value(instance, Impl::BehaviourId());
            break;
        default:
            break;
    }
}

void clean(Behaviour& behaviour, const Hit& hit, const DeletedIds& deleted) {
    switch (hit.kind) {
        case Kind::DataRange:
            cleanRange<Impl::DataId>(behaviour, hit.property, deleted);
            break;
        case Kind::SettingRange:
            cleanRange<Impl::SettingId>(behaviour, hit.property, deleted);
            break;
        case Kind::ObjectRange:
            cleanRange<Impl::ObjectId>(behaviour, hit.property, deleted);
            break;
        case Kind::BehaviourRange:
            cleanRange<Impl::BehaviourId>(behaviour, hit.property, deleted);
            break;
        default:
            break;
    }
}

bool isRange(Kind kind) {
    return kind >= Kind::DataRange;
}
}  // namespace

void BehaviourEditorBaseImpl::deleteBehaviour(Topology& topology, const BehaviourId& behaviourId) {
    auto& container = topology.behaviours();
    const auto& byId = container.get<index::byId>();
    if (auto found = byId.find(behaviourId); found != byId.end()) container.erase(found);
    deleteFromBehaviours(topology, {behaviourId}, {}, {}, {});
}

void BehaviourEditorBaseImpl::deleteBehaviours(Topology& topology, const ObjectIds& objectIds) {
    auto& container = topology.behaviours();
    const auto& byObject = container.get<index::byObjectId>();
    BehaviourIds behaviourIds;
    for (const ObjectId& objectId : objectIds) {
        auto [begin, end] = byObject.equal_range(objectId);
        for (auto it = begin; it != end; ++it) behaviourIds.insert((*it)->id);
    }
    for (const ObjectId& objectId : objectIds) {
        for (auto found = byObject.find(objectId); found != byObject.end(); found = byObject.find(objectId)) {
            container.erase(found);
        }
    }
    DataIds dataIds;
    SettingIds settingIds;
    const auto& dataByObject = topology.data().get<index::byObjectId>();
    const auto& settingsByObject = topology.settings().get<index::byObjectId>();
    for (const ObjectId& objectId : objectIds) {
        auto [dataBegin, dataEnd] = dataByObject.equal_range(objectId);
        for (auto it = dataBegin; it != dataEnd; ++it) dataIds.insert(it->id);
        auto [settingBegin, settingEnd] = settingsByObject.equal_range(objectId);
        for (auto it = settingBegin; it != settingEnd; ++it) settingIds.insert(it->id);
    }
    deleteFromBehaviours(topology, behaviourIds, objectIds, dataIds, settingIds);
}

void BehaviourEditorBaseImpl::deleteFromBehaviours(Topology& topology, const BehaviourIds& behaviourIds,
                                                   const ObjectIds& objectIds, const DataIds& dataIds,
                                                   const SettingIds& settingIds) {
    if (behaviourIds.empty() && objectIds.empty() && dataIds.empty() && settingIds.empty()) return;
    const DeletedIds deleted{behaviourIds, objectIds, dataIds, settingIds};
    auto& container = topology.behaviours();
    const auto& sequence = container.get<index::Sequence>();
    std::vector<Hit> resets;
    std::vector<Hit> cleans;
    for (auto it = sequence.begin(); it != sequence.end(); ++it) {
        const Behaviour& behaviour = **it;
        resets.clear();
        cleans.clear();
        const rttr::instance instance(const_cast<Behaviour&>(behaviour));
        for (const rttr::property& property : rttr::type::get(behaviour).get_properties()) {
            const Kind kind = kindOf(property.get_type());
            if (kind == Kind::None) continue;
            if (!isHit(property.get_value(instance), kind, deleted)) continue;
            (isRange(kind) ? cleans : resets).push_back({property, kind});
        }
        if (resets.empty() && cleans.empty()) continue;
        // Modification keeps the element's place in the sequence, so the walk goes on.
        container.modify(it, [&](detail::BehaviourPtr& holder) {
            Behaviour& changed = holder.detach();
            for (const Hit& hit : resets) reset(changed, hit);
            for (const Hit& hit : cleans) clean(changed, hit, deleted);
        });
    }
}

}  // namespace domain::scene::model
