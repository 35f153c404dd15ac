#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base_impl.h"

#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/default_values.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
using BehaviourId = BehaviourViewerBaseImpl::BehaviourId;
using ObjectId = BehaviourViewerBaseImpl::ObjectId;

std::string nameOf(const rttr::type& type) {
    return type.get_name().to_string();
}

rttr::type typeNamed(const std::string& typeName) {
    return rttr::type::get_by_name(rttr::string_view(typeName.data(), typeName.size()));
}

const Behaviour* findBehaviour(const Topology& topology, const BehaviourId& behaviourId) {
    const auto& byId = topology.behaviours().get<index::byId>();
    auto found = byId.find(behaviourId);
    return found == byId.end() ? nullptr : found->get();
}

// The behaviour, or "Behaviour with id: {} doesn't exist" (the colon form).
const Behaviour& behaviourOrThrow(const Topology& topology, const BehaviourId& behaviourId) {
    if (const Behaviour* behaviour = findBehaviour(topology, behaviourId)) {
        return *behaviour;
    }
    throw std::runtime_error(fmt::format("Behaviour with id: {} doesn't exist", behaviourId));
}

template <class Range>
std::vector<BehaviourId> idsOf(const Range& range) {
    std::vector<BehaviourId> ids;
    for (auto it = range.first; it != range.second; ++it) {
        ids.push_back((*it)->id);
    }
    return ids;
}

// The property of a registered behaviour class, with the family's accepted positions in
// the property type list.
rttr::property rttrProperty(const std::string& typeName, const std::string& propertyName) {
    const auto type = typeNamed(typeName);
    if (!type.is_valid()) {
        throw std::runtime_error(fmt::format("Behaviour type {} doesn't exist", typeName));
    }
    if (!type.is_derived_from(rttr::type::get<Behaviour>())) {
        throw std::runtime_error(fmt::format("Type {} is not derived from Behaviour", typeName));
    }
    auto property = type.get_property(rttr::string_view(propertyName.data(), propertyName.size()));
    if (!property.is_valid()) {
        throw std::runtime_error(
            fmt::format("Property with name {} doesn't exist in behaviour type {}", propertyName, typeName));
    }
    return property;
}

rttr::property familyProperty(const std::string& typeName, const std::string& propertyName, std::size_t single,
                              const char* family) {
    auto property = rttrProperty(typeName, propertyName);
    const auto kind = behaviourPropertyKind(property.get_type());
    if (kind != single && kind != single + 6) {
        throw std::runtime_error(fmt::format("Property with name {} in behaviour type {} is not of {} type",
                                             propertyName, typeName, family));
    }
    return property;
}

// The "dest" type of a property matched against a table of (type, name); empty without "dest".
template <std::size_t N>
std::string destName(const rttr::property& property, const std::array<std::pair<rttr::type, const char*>, N>& table) {
    const auto dest = property.get_metadata("dest");
    if (!dest.is_valid()) {
        return {};
    }
    const auto type = dest.get_value<rttr::type>();
    for (const auto& [candidate, name] : table) {
        if (candidate == type) {
            return name;
        }
    }
    throw std::runtime_error(fmt::format("unknown subtype({})", nameOf(type)));
}

// The value types as the behaviours name them in "dest" (the registry cannot name Eigen's
// matrices itself here; the behaviour sources hold their records).
const std::array<std::pair<rttr::type, const char*>, 11>& dataSubtypes() {
    namespace b = behaviour;
    static const std::array<std::pair<rttr::type, const char*>, 11> table{{
        {b::detail::destType<bool>(), "bool"},
        {b::detail::destType<int>(), "int"},
        {b::detail::destType<float>(), "float"},
        {b::detail::destType<b::Vector3f>(), "Vector3f"},
        {b::detail::destType<b::Vector4f>(), "Vector4f"},
        {b::detail::destType<b::Rotation>(), "Rotation"},
        {b::detail::destType<b::Matrix3f>(), "Matrix3f"},
        {b::detail::destType<b::Matrix4f>(), "Matrix4f"},
        {b::detail::destType<b::Quaternionf>(), "Quaternionf"},
        {b::detail::destType<std::string>(), "string"},
        {b::detail::destType<b::Vector3b>(), "Vector3b"},
    }};
    return table;
}

const std::array<std::pair<rttr::type, const char*>, 2>& settingSubtypes() {
    static const std::array<std::pair<rttr::type, const char*>, 2> table{{
        {rttr::type::get<bool>(), "bool"},
        {behaviour::detail::destType<behaviour::SettingInt>(), "int"},
    }};
    return table;
}

// The registry makes a type's record on its first use; doing it at load time keeps
// that off the threads that read.
[[maybe_unused]] const bool kSubtypesReady = (dataSubtypes(), settingSubtypes(), true);

template <class Kind>
std::optional<typename std::conditional_t<std::is_same_v<Kind, DefaultData>, Data, Setting>::Value> defaultOf(
    const rttr::property& property) {
    const auto kind = property.get_metadata("def_value");
    if (!kind.is_valid()) {
        return std::nullopt;
    }
    return defaultValue(static_cast<Kind>(kind.get_value<int>()));
}

// PropertyType of each position of the property type list.
constexpr std::array<PropertyType, 13> kPropertyTypes{
    PropertyType::StringType,      PropertyType::Undefined,        PropertyType::AssetType,
    PropertyType::DataType,        PropertyType::SettingType,      PropertyType::BehaviourType,
    PropertyType::ObjectType,      PropertyType::Undefined,        PropertyType::AssetRangeType,
    PropertyType::DataRangeType,   PropertyType::SettingRangeType, PropertyType::BehaviourRangeType,
    PropertyType::ObjectRangeType,
};

bool isRangeKind(PropertyType type) {
    switch (type) {
        case PropertyType::DataRangeType:
        case PropertyType::SettingRangeType:
        case PropertyType::ObjectRangeType:
        case PropertyType::BehaviourRangeType:
        case PropertyType::AssetRangeType:
            return true;
        default:
            return false;
    }
}

std::string propertyName(const rttr::property& property) {
    return property.get_name().to_string();
}
}  // namespace

bool BehaviourViewerBaseImpl::isValidBehaviourType(const std::string& typeName) {
    const auto type = typeNamed(typeName);
    return type.is_valid() && type.is_derived_from(rttr::type::get<Behaviour>());
}

std::type_index BehaviourViewerBaseImpl::getTypeIndex(const std::string& typeName) {
    const auto type = typeNamed(typeName);
    if (!type.is_valid()) {
        throw common::ZvkException(fmt::format("Type with name: {} does not exists", typeName));
    }
    const auto constructor = type.get_constructor();
    if (!constructor.is_valid()) {
        throw common::ZvkException(fmt::format("Type with name: {} has wrong registration with constructor", typeName));
    }
    const auto typeId = constructor.get_metadata("type_id");
    if (!typeId.is_valid() || !typeId.is_type<std::type_index>()) {
        throw common::ZvkException(fmt::format("Type with name: {} has wrong registration with metadata", typeName));
    }
    return typeId.get_value<std::type_index>();
}

const Behaviour& BehaviourViewerBaseImpl::getBehaviour(const Topology& topology, const BehaviourId& behaviourId) {
    if (const Behaviour* behaviour = findBehaviour(topology, behaviourId)) {
        return *behaviour;
    }
    throw std::runtime_error(fmt::format("Behaviour with id {} doesn't exist", behaviourId));
}

std::string BehaviourViewerBaseImpl::getBehaviourName(const Topology& topology, const BehaviourId& behaviourId) {
    return nameOf(getBehaviour(topology, behaviourId).get_type());
}

bool BehaviourViewerBaseImpl::isHidden(const Topology& topology, const BehaviourId& behaviourId) {
    return behaviourOrThrow(topology, behaviourId).hidden;
}

BehaviourId BehaviourViewerBaseImpl::behaviourId(const Topology& topology, const ObjectId& objectId,
                                                 const std::string& typeName) {
    const auto type = typeNamed(typeName);
    auto [begin, end] = topology.behaviours().get<index::byObjectId>().equal_range(objectId);
    for (auto it = begin; it != end; ++it) {
        if ((*it)->get_type() == type) {
            return (*it)->id;
        }
    }
    throw std::runtime_error("Behavior with type " + typeName + " not found.");
}

BehaviourId BehaviourViewerBaseImpl::getBehaviourByName(const Topology& topology, const ObjectId& objectId,
                                                        const std::string& typeName) {
    const auto& index = topology.behaviours().get<index::byTypeAndObjectId>();
    auto found = index.find(std::make_pair(getTypeIndex(typeName), objectId));
    return found == index.end() ? BehaviourId() : (*found)->id;
}

std::vector<BehaviourId> BehaviourViewerBaseImpl::getBehavioursByName(const Topology& topology,
                                                                      const ObjectId& objectId,
                                                                      const std::string& typeName) {
    return idsOf(topology.behaviours().get<index::byTypeAndObjectId>().equal_range(
        std::make_pair(getTypeIndex(typeName), objectId)));
}

std::vector<BehaviourId> BehaviourViewerBaseImpl::getBehaviours(const Topology& topology, const std::string& typeName) {
    return idsOf(topology.behaviours().get<index::byType>().equal_range(getTypeIndex(typeName)));
}

std::vector<BehaviourId> BehaviourViewerBaseImpl::getBehaviours(const Topology& topology, const ObjectId& objectId) {
    return idsOf(topology.behaviours().get<index::byObjectId>().equal_range(objectId));
}

std::vector<BehaviourId> BehaviourViewerBaseImpl::getChildren(const Topology& topology, const ObjectId& objectId) {
    return idsOf(topology.behaviours().get<index::byParent>().equal_range(objectId));
}

std::unordered_set<ObjectId> BehaviourViewerBaseImpl::getParents(const Topology& topology, const ObjectId& objectId) {
    std::unordered_set<ObjectId> parents;
    const auto& index = topology.behaviours().get<index::byTypeAndObjectId>();
    const std::type_index basic(typeid(behaviour::Basic));
    ObjectId current = objectId;
    while (true) {
        auto found = index.find(std::make_pair(basic, current));
        if (found == index.end()) {
            break;
        }
        const ObjectId parent = static_cast<const behaviour::Basic&>(**found).parent;
        // A parent met twice closes a cycle; the walk ends there.
        if (parent.isNull() || parent == objectId || !parents.insert(parent).second) {
            break;
        }
        current = parent;
    }
    return parents;
}

std::vector<std::string> BehaviourViewerBaseImpl::getBehavioursPropertyNames(const Topology& topology,
                                                                             const BehaviourId& behaviourId) {
    const Behaviour& behaviour = behaviourOrThrow(topology, behaviourId);
    std::vector<std::string> names;
    for (const auto& property : behaviour.get_type().get_properties()) {
        auto found = behaviour.fieldsTopology.find(property);
        if (found == behaviour.fieldsTopology.end()) {
            names.push_back(propertyName(property));
        } else if (const auto* single = std::get_if<BehaviourFieldMetadata>(&found->second)) {
            names.push_back(propertyName(property));
            if (!single->alias.empty() && single->alias != names.back()) {
                names.push_back(single->alias);
            }
        } else {
            for (const auto& field : std::get<std::vector<BehaviourFieldMetadata>>(found->second)) {
                if (!field.alias.empty()) {
                    names.push_back(field.alias);
                }
            }
        }
    }
    return names;
}

bool BehaviourViewerBaseImpl::isBehaviourFieldHidden(const Topology& topology, const BehaviourId& behaviourId,
                                                     const std::string& name) {
    return model::isBehaviourFieldHidden(getBehaviour(topology, behaviourId), name);
}

bool BehaviourViewerBaseImpl::hasBehaviourFieldsTopology(const Topology& topology, const BehaviourId& behaviourId) {
    return model::hasBehaviourFieldsTopology(getBehaviour(topology, behaviourId));
}

ResolvedBehaviourField BehaviourViewerBaseImpl::getResolvedBehaviourField(const Topology& topology,
                                                                          const BehaviourId& behaviourId,
                                                                          const std::string& name) {
    const Behaviour& behaviour = behaviourOrThrow(topology, behaviourId);
    auto resolved = resolveBehaviourField(behaviour, name);
    if (!resolved) {
        throw std::runtime_error(
            fmt::format("Behaviour with id: {} doesn't have a property with name {}", behaviourId, name));
    }
    return *resolved;
}

PropertyType BehaviourViewerBaseImpl::getPropertyType(const Topology& topology, const BehaviourId& behaviourId,
                                                      const std::string& name) {
    const auto resolved = getResolvedBehaviourField(topology, behaviourId, name);
    const auto type = kPropertyTypes.at(behaviourPropertyKind(resolved.property.get_type()));
    if (resolved.fieldIndex && isRangeKind(type)) {
        return static_cast<PropertyType>(static_cast<int>(type) - 1);
    }
    return type;
}

bool BehaviourViewerBaseImpl::isRangeType(const Topology& topology, const BehaviourId& behaviourId,
                                          const std::string& name) {
    return isRangeKind(getPropertyType(topology, behaviourId, name));
}

namespace {
// The type-name form of a query asked by behaviour id and public name: an alias or a
// field name answers for the whole property it belongs to.
template <class Query>
auto byResolvedName(const Topology& topology, const BehaviourId& behaviourId, const ResolvedBehaviourField& resolved,
                    Query&& query) {
    return query(BehaviourViewerBaseImpl::getBehaviourName(topology, behaviourId), propertyName(resolved.property));
}
}  // namespace

std::string BehaviourViewerBaseImpl::getBehaviourDataSubtype(const std::string& typeName,
                                                             const std::string& propertyName) {
    return destName(familyProperty(typeName, propertyName, 3, "data"), dataSubtypes());
}

std::string BehaviourViewerBaseImpl::getBehaviourDataSubtype(const Topology& topology, const BehaviourId& behaviourId,
                                                             const std::string& name) {
    return byResolvedName(
        topology, behaviourId, getResolvedBehaviourField(topology, behaviourId, name),
        [](const auto& type, const auto& property) { return getBehaviourDataSubtype(type, property); });
}

std::string BehaviourViewerBaseImpl::getBehaviourSettingSubtype(const std::string& typeName,
                                                                const std::string& propertyName) {
    return destName(familyProperty(typeName, propertyName, 4, "setting"), settingSubtypes());
}

std::string BehaviourViewerBaseImpl::getBehaviourSettingSubtype(const Topology& topology,
                                                                const BehaviourId& behaviourId,
                                                                const std::string& name) {
    return byResolvedName(
        topology, behaviourId, getResolvedBehaviourField(topology, behaviourId, name),
        [](const auto& type, const auto& property) { return getBehaviourSettingSubtype(type, property); });
}

std::string BehaviourViewerBaseImpl::getBehaviourReferenceSubtype(const std::string& typeName,
                                                                  const std::string& propertyName) {
    const auto property = familyProperty(typeName, propertyName, 5, "behaviour");
    const auto dest = property.get_metadata("dest");
    return dest.is_valid() ? nameOf(dest.get_value<rttr::type>()) : std::string();
}

std::string BehaviourViewerBaseImpl::getBehaviourReferenceSubtype(const Topology& topology,
                                                                  const BehaviourId& behaviourId,
                                                                  const std::string& name) {
    return byResolvedName(
        topology, behaviourId, getResolvedBehaviourField(topology, behaviourId, name),
        [](const auto& type, const auto& property) { return getBehaviourReferenceSubtype(type, property); });
}

std::optional<Data::Value> BehaviourViewerBaseImpl::getBehaviourDataDefaultValue(const std::string& typeName,
                                                                                 const std::string& propertyName) {
    return defaultOf<DefaultData>(familyProperty(typeName, propertyName, 3, "data"));
}

std::optional<Data::Value> BehaviourViewerBaseImpl::getBehaviourDataDefaultValue(const Topology& topology,
                                                                                 const BehaviourId& behaviourId,
                                                                                 const std::string& name) {
    return byResolvedName(
        topology, behaviourId, getResolvedBehaviourField(topology, behaviourId, name),
        [](const auto& type, const auto& property) { return getBehaviourDataDefaultValue(type, property); });
}

std::optional<Setting::Value> BehaviourViewerBaseImpl::getBehaviourSettingDefaultValue(
    const std::string& typeName, const std::string& propertyName) {
    return defaultOf<DefaultSetting>(familyProperty(typeName, propertyName, 4, "setting"));
}

std::optional<Setting::Value> BehaviourViewerBaseImpl::getBehaviourSettingDefaultValue(const Topology& topology,
                                                                                       const BehaviourId& behaviourId,
                                                                                       const std::string& name) {
    return byResolvedName(
        topology, behaviourId, getResolvedBehaviourField(topology, behaviourId, name),
        [](const auto& type, const auto& property) { return getBehaviourSettingDefaultValue(type, property); });
}

namespace {
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

[[noreturn]] void throwWrongType(const std::string& name, const rttr::type& actual, const rttr::type& required) {
    throw std::runtime_error(
        fmt::format("Property with name: {} isn't {}, it should be {}", name, nameOf(actual), nameOf(required)));
}
}  // namespace

template <class T>
T BehaviourViewerBaseImpl::getBehaviourValue(const Topology& topology, const BehaviourId& behaviourId,
                                             const std::string& name) {
    const Behaviour& behaviour = behaviourOrThrow(topology, behaviourId);
    const auto resolved = getResolvedBehaviourField(topology, behaviourId, name);
    const auto& property = resolved.property;
    const rttr::instance instance(const_cast<Behaviour&>(behaviour));

    if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        const auto required = rttr::type::get<T*>();
        if (resolved.fieldIndex) {
            // One field of a range is a single id, not a range.
            throwWrongType(name, rttr::type::get<Element>(), required);
        }
        if (property.get_type() != required) {
            throwWrongType(name, property.get_type(), required);
        }
        return *property.get_value(instance).template get_value<T*>();
    } else {
        if (resolved.fieldIndex) {
            const auto required = rttr::type::get<std::vector<T>*>();
            if (property.get_type() != required) {
                throwWrongType(name, property.get_type(), required);
            }
            const auto* range = property.get_value(instance).template get_value<std::vector<T>*>();
            if (*resolved.fieldIndex >= range->size()) {
                throw std::runtime_error(
                    fmt::format("Property with name: {} has no element with index {}", name, *resolved.fieldIndex));
            }
            return (*range)[*resolved.fieldIndex];
        } else {
            const auto required = rttr::type::get<T>();
            if (property.get_type() != required) {
                throwWrongType(name, property.get_type(), required);
            }
            return property.get_value(instance).template get_value<T>();
        }
    }
}

// The types getBehaviourValue serves.
template std::string BehaviourViewerBaseImpl::getBehaviourValue<std::string>(const Topology&, const BehaviourId&,
                                                                             const std::string&);
#define VK_BEHAVIOUR_VALUE_OF(ID)                                                                   \
    template ID BehaviourViewerBaseImpl::getBehaviourValue<ID>(const Topology&, const BehaviourId&, \
                                                               const std::string&);                 \
    template std::vector<ID> BehaviourViewerBaseImpl::getBehaviourValue<std::vector<ID>>(           \
        const Topology&, const BehaviourId&, const std::string&);
VK_BEHAVIOUR_VALUE_OF(BehaviourViewerBaseImpl::DataId)
VK_BEHAVIOUR_VALUE_OF(BehaviourViewerBaseImpl::SettingId)
VK_BEHAVIOUR_VALUE_OF(BehaviourViewerBaseImpl::ObjectId)
VK_BEHAVIOUR_VALUE_OF(BehaviourViewerBaseImpl::BehaviourId)
VK_BEHAVIOUR_VALUE_OF(BehaviourViewerBaseImpl::AssetId)
#undef VK_BEHAVIOUR_VALUE_OF

}  // namespace domain::scene::model
