#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <rttr/type>

#include "common/guid.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base_impl.h"
#include "domain/scene/model/base_editor_viewers/detail/behaviour_trial_edit.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/behaviours/basic.h"
#include "logger/scoped_logger.h"

namespace domain::scene::model {

namespace {
using namespace editor_detail;
using Impl = BehaviourEditorBaseImpl;

std::string nameOf(const rttr::type& type) {
    return type.get_name().to_string();
}

// A field index on a property that holds one id comes only from metadata that no editor
// operation makes (a crafted file); its value must not be read as a range.
void requireRangeForField(const Behaviour& behaviour, const ResolvedBehaviourField& resolved, const std::string& name) {
    if (resolved.fieldIndex && !detail::isRangeProperty(resolved.property)) {
        throw std::runtime_error(fmt::format("field {} of {} names an element of property {}, which is not a range",
                                             name, nameOf(behaviour.get_type()),
                                             resolved.property.get_name().to_string()));
    }
}

// Whether the property or field already holds value and the write would pass its checks:
// then nothing is copied or reported.
template <class T>
bool alreadyHolds(const Topology& topology, const Behaviour& behaviour, const std::string& propertyName,
                  const T& value) {
    const auto resolved = resolveBehaviourField(behaviour, propertyName);
    if (!resolved) return false;
    std::optional<rttr::type> valueType;
    if constexpr (!std::is_same_v<T, std::string>) valueType = valueTypeOf(topology, value);
    if (!check<T>(resolved->property, valueType)) return false;
    const rttr::variant current = resolved->property.get_value(rttr::instance(const_cast<Behaviour&>(behaviour)));
    if (!resolved->fieldIndex) return current.is_type<T>() && current.get_value<T>() == value;
    if constexpr (std::is_same_v<T, std::string>) {
        return false;
    } else {
        const auto* vector = current.is_type<std::vector<T>*>() ? current.get_value<std::vector<T>*>() : nullptr;
        auto entry = behaviour.fieldsTopology.find(resolved->property);
        if (vector == nullptr || entry == behaviour.fieldsTopology.end()) return false;
        const auto* fields = std::get_if<std::vector<BehaviourFieldMetadata>>(&entry->second);
        const std::size_t i = *resolved->fieldIndex;
        return fields != nullptr && i < vector->size() && vector->size() == fields->size() && (*vector)[i] == value;
    }
}

// Writes one id or text property, or one element of a range in field mode, by public
// name. Refusals give false; exceptions met on the way are logged and give what the write
// had reached.
template <class T>
bool setData(Topology& topology, const std::string& propertyName, const Impl::BehaviourId& behaviourId,
             const T& value) {
    const Behaviour* existing = findBehaviour(topology, behaviourId);
    if (existing == nullptr) return false;
    bool result = false;
    try {
        if (alreadyHolds(topology, *existing, propertyName, value)) return true;
        trialEdit(topology, behaviourId, [&](Behaviour& behaviour) {
            const auto resolved = resolveBehaviourField(behaviour, propertyName);
            if (!resolved) return false;
            requireRangeForField(behaviour, *resolved, propertyName);
            const rttr::property& property = resolved->property;
            std::optional<rttr::type> valueType;
            if constexpr (!std::is_same_v<T, std::string>) valueType = valueTypeOf(topology, value);
            if (!check<T>(property, valueType)) {
                if (valueType && valueType->is_valid()) {
                    VK_LOG(Warning) << fmt::format("property of {} and name {} is not valid: {} isn't equal to {}",
                                                   nameOf(behaviour.get_type()), propertyName,
                                                   nameOf(property.get_type()), nameOf(*valueType));
                }
                return false;
            }
            const rttr::instance instance(behaviour);
            if (resolved->fieldIndex) {
                if constexpr (!std::is_same_v<T, std::string>) {
                    auto* vector = property.get_value(instance).template get_value<std::vector<T>*>();
                    auto entry = behaviour.fieldsTopology.find(property);
                    if (vector == nullptr || entry == behaviour.fieldsTopology.end()) return false;
                    const auto* fields = std::get_if<std::vector<BehaviourFieldMetadata>>(&entry->second);
                    const std::size_t i = *resolved->fieldIndex;
                    if (fields == nullptr || i >= vector->size() || vector->size() != fields->size()) return false;
                    (*vector)[i] = value;
                    result = property.set_value(instance, vector);
                }
                return result;
            }
            result = property.set_value(instance, value);
            return result;
        });
    } catch (const std::exception& error) {
        VK_LOG(Warning) << error.what();
    }
    return result;
}

// Whether making parent the parent of the object that owns basic would close a cycle:
// parent is the object itself or one of its descendants.
bool closesParentCycle(const Topology& topology, const Behaviour& basic, const Impl::ObjectId& parent) {
    if (parent.isNull()) return false;
    if (parent == basic.objectId) return true;
    return BehaviourViewerBaseImpl::getParents(topology, parent).count(basic.objectId) != 0;
}

template <class Id>
bool setFromText(Topology& topology, const Impl::BehaviourId& behaviourId, const std::string& fieldName,
                 const std::string& valueText,
                 bool (*setter)(Topology&, const Impl::BehaviourId&, const std::string&, const Id&)) {
    return setter(topology, behaviourId, fieldName, Id(Guid::fromString(valueText)));
}

template <class Id>
bool appendFromText(Topology& topology, const Behaviour& behaviour, const Impl::BehaviourId& behaviourId,
                    const ResolvedBehaviourField& resolved, const std::string& fieldName, const Id& id,
                    bool (*setter)(Topology&, const Impl::BehaviourId&, const std::string&, const Id&),
                    bool (*append)(Topology&, const Impl::BehaviourId&, const std::string&, const Id&)) {
    if (resolved.fieldIndex) return setter(topology, behaviourId, fieldName, id);
    const auto* vector = resolved.property.get_value(rttr::instance(const_cast<Behaviour&>(behaviour)))
                             .template get_value<std::vector<Id>*>();
    if (vector != nullptr && std::find(vector->begin(), vector->end(), id) != vector->end()) return false;
    return append(topology, behaviourId, fieldName, id);
}

}  // namespace

bool BehaviourEditorBaseImpl::setBehaviourString(Topology& topology, const BehaviourId& behaviourId,
                                                 const std::string& propertyName, const std::string& value) {
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourData(Topology& topology, const BehaviourId& behaviourId,
                                               const std::string& propertyName, const DataId& value) {
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourSetting(Topology& topology, const BehaviourId& behaviourId,
                                                  const std::string& propertyName, const SettingId& value) {
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourModelObject(Topology& topology, const BehaviourId& behaviourId,
                                                      const std::string& propertyName, const ObjectId& value) {
    const Behaviour* behaviour = findBehaviour(topology, behaviourId);
    if (behaviour == nullptr) return false;
    // The object hierarchy is read by walking parents; a cycle would never end.
    if (behaviour->get_type() == rttr::type::get<behaviour::Basic>()) {
        const auto resolved = resolveBehaviourField(*behaviour, propertyName);
        if (resolved && resolved->property.get_name() == "parent" && closesParentCycle(topology, *behaviour, value)) {
            VK_LOG(Warning) << fmt::format(
                "setBehaviourModelObject: object {} can not be the parent of object {}: it is the object itself or "
                "one of its descendants",
                value, behaviour->objectId);
            return false;
        }
    }
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourReference(Topology& topology, const BehaviourId& behaviourId,
                                                    const std::string& propertyName, const BehaviourId& value) {
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourAsset(Topology& topology, const BehaviourId& behaviourId,
                                                const std::string& propertyName, const AssetId& value) {
    return setData(topology, propertyName, behaviourId, value);
}

bool BehaviourEditorBaseImpl::setBehaviourFieldValue(Topology& topology, const BehaviourId& behaviourId,
                                                     const std::string& fieldName, const std::string& valueText) {
    const Behaviour* behaviour = findBehaviour(topology, behaviourId);
    if (behaviour == nullptr) return false;
    const auto resolved = resolveBehaviourField(*behaviour, fieldName);
    if (!resolved) return false;
    requireRangeForField(*behaviour, *resolved, fieldName);
    const rttr::variant current = resolved->property.get_value(rttr::instance(const_cast<Behaviour&>(*behaviour)));
    switch (behaviourPropertyKind(current.get_type())) {
        case 0:
            return setBehaviourString(topology, behaviourId, fieldName, valueText);
        case 1:
        case 7:
            (void)Guid::fromString(valueText);
            return false;
        case 2:
            return setFromText<AssetId>(topology, behaviourId, fieldName, valueText, &setBehaviourAsset);
        case 3:
            return setFromText<DataId>(topology, behaviourId, fieldName, valueText, &setBehaviourData);
        case 4:
            return setFromText<SettingId>(topology, behaviourId, fieldName, valueText, &setBehaviourSetting);
        case 5:
            return setFromText<BehaviourId>(topology, behaviourId, fieldName, valueText, &setBehaviourReference);
        case 6:
            return setFromText<ObjectId>(topology, behaviourId, fieldName, valueText, &setBehaviourModelObject);
        case 8:
            return appendFromText<AssetId>(topology, *behaviour, behaviourId, *resolved, fieldName,
                                           AssetId(Guid::fromString(valueText)), &setBehaviourAsset,
                                           &addBehaviourAssetToRange);
        case 9:
            return appendFromText<DataId>(topology, *behaviour, behaviourId, *resolved, fieldName,
                                          DataId(Guid::fromString(valueText)), &setBehaviourData,
                                          &addBehaviourDataToRange);
        case 10:
            return appendFromText<SettingId>(topology, *behaviour, behaviourId, *resolved, fieldName,
                                             SettingId(Guid::fromString(valueText)), &setBehaviourSetting,
                                             &addBehaviourSettingToRange);
        case 11:
            return appendFromText<BehaviourId>(topology, *behaviour, behaviourId, *resolved, fieldName,
                                               BehaviourId(Guid::fromString(valueText)), &setBehaviourReference,
                                               &addBehaviourReferenceToRange);
        case 12:
            return appendFromText<ObjectId>(topology, *behaviour, behaviourId, *resolved, fieldName,
                                            ObjectId(Guid::fromString(valueText)), &setBehaviourModelObject,
                                            &addBehaviourModelObjectToRange);
        default:
            return false;
    }
}

}  // namespace domain::scene::model
