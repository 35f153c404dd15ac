#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <rttr/type>

#include "common/guid.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/detail/behaviour_trial_edit.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "logger/scoped_logger.h"

namespace domain::scene::model {

namespace {
using namespace editor_detail;
using Impl = BehaviourEditorBaseImpl;

// The whole range property that propertyName names; none for an unknown name or one
// field of a range.
std::optional<rttr::property> wholeProperty(const Behaviour& behaviour, const std::string& propertyName) {
    const auto resolved = resolveBehaviourField(behaviour, propertyName);
    if (!resolved || resolved->fieldIndex) return std::nullopt;
    return resolved->property;
}

bool isRangeKind(const rttr::property& property) {
    return behaviourPropertyKind(property.get_type()) >= 7;
}

template <class Id>
std::vector<Id>* rangeOf(const rttr::property& property, Behaviour& behaviour) {
    return property.get_value(rttr::instance(behaviour)).template get_value<std::vector<Id>*>();
}

// Whether the range already equals ids and every id would pass the type check: then
// nothing is copied or reported.
template <class Id>
bool holdsExactly(const Topology& topology, const Behaviour& behaviour, const std::string& propertyName,
                  const std::vector<Id>& ids) {
    const auto property = wholeProperty(behaviour, propertyName);
    if (!property || !isRangeKind(*property) || !check<Id>(*property, std::nullopt)) return false;
    for (const Id& id : ids) {
        if (!check<Id>(*property, valueTypeOf(topology, id))) return false;
    }
    const auto* vector = rangeOf<Id>(*property, const_cast<Behaviour&>(behaviour));
    return vector != nullptr && *vector == ids;
}

// Replaces a whole range after every new id passed the type check.
template <class Id>
bool setDataRange(Topology& topology, const Impl::BehaviourId& behaviourId, const std::string& propertyName,
                  const std::vector<Id>& ids) {
    const Behaviour* existing = findBehaviour(topology, behaviourId);
    if (existing == nullptr) return false;
    bool result = false;
    try {
        if (holdsExactly(topology, *existing, propertyName, ids)) return true;
        trialEdit(topology, behaviourId, [&](Behaviour& behaviour) {
            const auto property = wholeProperty(behaviour, propertyName);
            if (!property || !check<Id>(*property, std::nullopt)) return false;
            for (const Id& id : ids) {
                if (!check<Id>(*property, valueTypeOf(topology, id))) return false;
            }
            if (!isRangeKind(*property)) return false;
            auto* vector = rangeOf<Id>(*property, behaviour);
            if (vector == nullptr) return false;
            *vector = ids;
            result = property->set_value(rttr::instance(behaviour), vector);
            return result;
        });
    } catch (const std::exception& error) {
        VK_LOG(Warning) << error.what();
    }
    return result;
}

// Appends one id, also one already in the range or a null one.
template <class Id>
bool pushDataRange(Topology& topology, const Impl::BehaviourId& behaviourId, const std::string& propertyName,
                   const Id& id) {
    if (findBehaviour(topology, behaviourId) == nullptr) return false;
    bool result = false;
    try {
        trialEdit(topology, behaviourId, [&](Behaviour& behaviour) {
            const auto property = wholeProperty(behaviour, propertyName);
            if (!property || !check<Id>(*property, valueTypeOf(topology, id))) return false;
            if (!isRangeKind(*property)) return false;
            auto* vector = rangeOf<Id>(*property, behaviour);
            if (vector == nullptr) return false;
            vector->push_back(id);
            result = property->set_value(rttr::instance(behaviour), vector);
            return result;
        });
    } catch (const std::exception& error) {
        VK_LOG(Warning) << error.what();
    }
    return result;
}

// Removes every copy of id; true also when the range did not hold it. A missing behaviour
// is reported by the edit itself (logged) rather than looked up first.
template <class Id>
bool unionErase(Topology& topology, const Impl::BehaviourId& behaviourId, const std::string& propertyName, const Id& id,
                bool acceptNull) {
    if (id.isNull() && !acceptNull) return false;
    bool result = false;
    try {
        // A range that does not hold the id stays as it is, shared and unreported.
        if (const Behaviour* existing = findBehaviour(topology, behaviourId)) {
            const auto property = wholeProperty(*existing, propertyName);
            if (!property || property->get_type() != rttr::type::get<std::vector<Id>*>()) return false;
            const auto* vector = rangeOf<Id>(*property, const_cast<Behaviour&>(*existing));
            if (vector != nullptr && std::find(vector->begin(), vector->end(), id) == vector->end()) return true;
        }
        trialEdit(topology, behaviourId, [&](Behaviour& behaviour) {
            const auto property = wholeProperty(behaviour, propertyName);
            if (!property || property->get_type() != rttr::type::get<std::vector<Id>*>()) return false;
            auto* vector = rangeOf<Id>(*property, behaviour);
            if (vector == nullptr) return false;
            vector->erase(std::remove(vector->begin(), vector->end(), id), vector->end());
            result = property->set_value(rttr::instance(behaviour), vector);
            return result;
        });
    } catch (const std::exception& error) {
        VK_LOG(Warning) << error.what();
    }
    return result;
}
}  // namespace

bool BehaviourEditorBaseImpl::setBehaviourDataToRange(Topology& topology, const BehaviourId& behaviourId,
                                                      const std::string& propertyName, const std::vector<DataId>& ids) {
    return setDataRange(topology, behaviourId, propertyName, ids);
}

bool BehaviourEditorBaseImpl::setBehaviourSettingsToRange(Topology& topology, const BehaviourId& behaviourId,
                                                          const std::string& propertyName,
                                                          const std::vector<SettingId>& ids) {
    return setDataRange(topology, behaviourId, propertyName, ids);
}

bool BehaviourEditorBaseImpl::setBehaviourModelObjectsToRange(Topology& topology, const BehaviourId& behaviourId,
                                                              const std::string& propertyName,
                                                              const std::vector<ObjectId>& ids) {
    return setDataRange(topology, behaviourId, propertyName, ids);
}

bool BehaviourEditorBaseImpl::setBehaviourReferencesToRange(Topology& topology, const BehaviourId& behaviourId,
                                                            const std::string& propertyName,
                                                            const std::vector<BehaviourId>& ids) {
    return setDataRange(topology, behaviourId, propertyName, ids);
}

bool BehaviourEditorBaseImpl::addBehaviourDataToRange(Topology& topology, const BehaviourId& behaviourId,
                                                      const std::string& propertyName, const DataId& id) {
    return pushDataRange(topology, behaviourId, propertyName, id);
}

bool BehaviourEditorBaseImpl::addBehaviourSettingToRange(Topology& topology, const BehaviourId& behaviourId,
                                                         const std::string& propertyName, const SettingId& id) {
    return pushDataRange(topology, behaviourId, propertyName, id);
}

bool BehaviourEditorBaseImpl::addBehaviourModelObjectToRange(Topology& topology, const BehaviourId& behaviourId,
                                                             const std::string& propertyName, const ObjectId& id) {
    return pushDataRange(topology, behaviourId, propertyName, id);
}

bool BehaviourEditorBaseImpl::addBehaviourAssetToRange(Topology& topology, const BehaviourId& behaviourId,
                                                       const std::string& propertyName, const AssetId& id) {
    return pushDataRange(topology, behaviourId, propertyName, id);
}

bool BehaviourEditorBaseImpl::addBehaviourReferenceToRange(Topology& topology, const BehaviourId& behaviourId,
                                                           const std::string& propertyName, const BehaviourId& id) {
    return pushDataRange(topology, behaviourId, propertyName, id);
}

bool BehaviourEditorBaseImpl::eraseBehaviourDataFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                          const std::string& propertyName, const DataId& id) {
    return unionErase(topology, behaviourId, propertyName, id, false);
}

bool BehaviourEditorBaseImpl::eraseBehaviourSettingFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                             const std::string& propertyName, const SettingId& id) {
    return unionErase(topology, behaviourId, propertyName, id, false);
}

bool BehaviourEditorBaseImpl::eraseBehaviourModelObjectFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                                 const std::string& propertyName, const ObjectId& id) {
    return unionErase(topology, behaviourId, propertyName, id, true);
}

bool BehaviourEditorBaseImpl::eraseBehaviourReferenceFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                               const std::string& propertyName, const BehaviourId& id) {
    return unionErase(topology, behaviourId, propertyName, id, false);
}

bool BehaviourEditorBaseImpl::eraseFromBehaviourFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                          const std::string& propertyName, const std::string& idText) {
    const Behaviour* behaviour = findBehaviour(topology, behaviourId);
    if (behaviour == nullptr) return false;
    const auto property = wholeProperty(*behaviour, propertyName);
    if (!property) return false;
    const Guid guid = Guid::fromString(idText);
    // An alias is replaced by the property's own name.
    const std::string name = property->get_name().to_string();
    const rttr::type type = property->get_value(rttr::instance(const_cast<Behaviour&>(*behaviour))).get_type();
    if (type == rttr::type::get<std::vector<SettingId>*>()) {
        return eraseBehaviourSettingFromRange(topology, behaviourId, name, SettingId(guid));
    }
    if (type == rttr::type::get<std::vector<DataId>*>()) {
        return eraseBehaviourDataFromRange(topology, behaviourId, name, DataId(guid));
    }
    if (type == rttr::type::get<std::vector<ObjectId>*>()) {
        return eraseBehaviourModelObjectFromRange(topology, behaviourId, name, ObjectId(guid));
    }
    if (type == rttr::type::get<std::vector<BehaviourId>*>()) {
        return eraseBehaviourReferenceFromRange(topology, behaviourId, name, BehaviourId(guid));
    }
    return false;
}

}  // namespace domain::scene::model
