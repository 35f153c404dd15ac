#include "domain/scene/model/behaviour_fields_topology.h"

#include <array>
#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>
#include <rttr/type>

#include "domain/scene/assets/asset.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {

namespace {
using AssetId = common::GenericId<assets::Asset>;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using BehaviourId = common::GenericId<Behaviour>;
using ObjectId = common::GenericId<ModelObject>;

const std::array<rttr::type, 13>& propertyTypes() {
    static const std::array<rttr::type, 13> types{
        rttr::type::get<std::string>(),
        rttr::type::get<Guid>(),
        rttr::type::get<AssetId>(),
        rttr::type::get<DataId>(),
        rttr::type::get<SettingId>(),
        rttr::type::get<BehaviourId>(),
        rttr::type::get<ObjectId>(),
        rttr::type::get<std::vector<Guid>*>(),
        rttr::type::get<std::vector<AssetId>*>(),
        rttr::type::get<std::vector<DataId>*>(),
        rttr::type::get<std::vector<SettingId>*>(),
        rttr::type::get<std::vector<BehaviourId>*>(),
        rttr::type::get<std::vector<ObjectId>*>(),
    };
    return types;
}

// The reflection registry creates a type's record on its first use; making the list at
// load time keeps that first use off worker threads.
[[maybe_unused]] const bool kPropertyTypesReady = (propertyTypes(), true);

// Applies edit to the member vector of a range property; single values are left alone.
template <class Edit>
void editRange(Behaviour& behaviour, const rttr::property& property, Edit&& edit) {
    auto apply = [&]<class Element>() {
        const rttr::variant value = property.get_value(rttr::instance(behaviour));
        if (auto* vector = value.get_value<std::vector<Element>*>()) {
            edit(*vector);
        }
    };
    switch (behaviourPropertyKind(property.get_type())) {
        case 7:
            return apply.template operator()<Guid>();
        case 8:
            return apply.template operator()<AssetId>();
        case 9:
            return apply.template operator()<DataId>();
        case 10:
            return apply.template operator()<SettingId>();
        case 11:
            return apply.template operator()<BehaviourId>();
        case 12:
            return apply.template operator()<ObjectId>();
        default:
            return;
    }
}

rttr::property propertyNamed(const Behaviour& behaviour, std::string_view name) {
    return behaviour.get_type().get_property(rttr::string_view(name.data(), name.size()));
}

std::string_view nameOf(const rttr::property& property) {
    const auto name = property.get_name();
    return {name.data(), name.size()};
}
}  // namespace

std::size_t behaviourPropertyKind(const rttr::type& type) {
    const auto& types = propertyTypes();
    for (std::size_t kind = 0; kind < types.size(); ++kind) {
        if (types[kind] == type) {
            return kind;
        }
    }
    throw std::runtime_error(fmt::format("unknown rttr type({})", type.get_name().to_string()));
}

namespace detail {

bool isRangeProperty(const rttr::property& property) {
    return property.is_valid() && behaviourPropertyKind(property.get_type()) >= 7;
}

bool hasUniquePublicNames(const Behaviour& behaviour, const BehaviourFieldsTopology& candidate) {
    std::unordered_set<std::string_view> names;
    for (const auto& property : behaviour.get_type().get_properties()) {
        names.insert(nameOf(property));
    }
    for (const auto& [property, entry] : candidate) {
        if (const auto* single = std::get_if<BehaviourFieldMetadata>(&entry)) {
            if (!single->alias.empty() && !names.insert(single->alias).second) {
                return false;
            }
        } else {
            for (const auto& field : std::get<std::vector<BehaviourFieldMetadata>>(entry)) {
                if (!field.alias.empty() && !names.insert(field.alias).second) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::size_t rangeLength(Behaviour& behaviour, const rttr::property& property) {
    std::size_t length = 0;
    editRange(behaviour, property, [&](auto& vector) { length = vector.size(); });
    return length;
}

void resizeRange(Behaviour& behaviour, const rttr::property& property, std::size_t length) {
    editRange(behaviour, property, [&](auto& vector) { vector.resize(length); });
}

void eraseRangeElement(Behaviour& behaviour, const rttr::property& property, std::size_t index) {
    editRange(behaviour, property, [&](auto& vector) {
        if (index < vector.size()) {
            vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
        }
    });
}

}  // namespace detail

std::optional<ResolvedBehaviourField> resolveBehaviourField(const Behaviour& behaviour, std::string_view name) {
    const auto property = propertyNamed(behaviour, name);
    if (property.is_valid()) {
        auto found = behaviour.fieldsTopology.find(property);
        if (found == behaviour.fieldsTopology.end() || std::holds_alternative<BehaviourFieldMetadata>(found->second)) {
            return ResolvedBehaviourField{property, std::nullopt};
        }
    }
    for (const auto& [candidate, entry] : behaviour.fieldsTopology) {
        if (const auto* single = std::get_if<BehaviourFieldMetadata>(&entry)) {
            if (!single->alias.empty() && single->alias == name) {
                return ResolvedBehaviourField{candidate, std::nullopt};
            }
            continue;
        }
        const auto& fields = std::get<std::vector<BehaviourFieldMetadata>>(entry);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].alias.empty() && fields[i].alias == name) {
                return ResolvedBehaviourField{candidate, i};
            }
        }
    }
    return std::nullopt;
}

bool usesTopologicalBehaviourFields(const Behaviour& behaviour, const rttr::property& property) {
    auto found = behaviour.fieldsTopology.find(property);
    return found != behaviour.fieldsTopology.end() &&
           std::holds_alternative<std::vector<BehaviourFieldMetadata>>(found->second);
}

bool hasBehaviourFieldsTopology(const Behaviour& behaviour) {
    return !behaviour.fieldsTopology.empty();
}

bool isBehaviourFieldHidden(const Behaviour& behaviour, std::string_view name) {
    const auto resolved = resolveBehaviourField(behaviour, name);
    if (!resolved) {
        throw std::runtime_error("Behaviour field '" + std::string(name) + "' does not exist");
    }
    auto found = behaviour.fieldsTopology.find(resolved->property);
    if (found == behaviour.fieldsTopology.end()) {
        return false;
    }
    if (const auto* single = std::get_if<BehaviourFieldMetadata>(&found->second)) {
        return single->hidden;
    }
    const auto& fields = std::get<std::vector<BehaviourFieldMetadata>>(found->second);
    return fields.at(resolved->fieldIndex.value_or(fields.size())).hidden;
}

bool clearBehaviourFieldsTopology(Behaviour& behaviour) {
    behaviour.fieldsTopology.clear();
    return true;
}

bool defineBehaviourFields(Behaviour& behaviour, std::string_view propertyName,
                           const std::vector<std::string>& fieldNames) {
    const auto property = propertyNamed(behaviour, propertyName);
    if (!detail::isRangeProperty(property)) {
        return false;
    }
    const std::size_t length = detail::rangeLength(behaviour, property);
    if (length != 0 && length != fieldNames.size()) {
        return false;
    }
    auto candidate = behaviour.fieldsTopology;
    std::vector<BehaviourFieldMetadata> fields;
    for (const auto& name : fieldNames) {
        fields.push_back({name, false});
    }
    candidate.insert_or_assign(property, std::move(fields));
    if (!detail::hasUniquePublicNames(behaviour, candidate)) {
        return false;
    }
    detail::resizeRange(behaviour, property, fieldNames.size());
    behaviour.fieldsTopology = std::move(candidate);
    return true;
}

bool setBehaviourFieldHidden(Behaviour& behaviour, std::string_view name, bool hidden) {
    const auto resolved = resolveBehaviourField(behaviour, name);
    if (!resolved) {
        return false;
    }
    auto found = behaviour.fieldsTopology.find(resolved->property);
    if (found == behaviour.fieldsTopology.end()) {
        if (hidden) {
            behaviour.fieldsTopology.emplace(resolved->property, BehaviourFieldMetadata{"", true});
        }
        return true;
    }
    if (auto* single = std::get_if<BehaviourFieldMetadata>(&found->second)) {
        single->hidden = hidden;
        return true;
    }
    auto& fields = std::get<std::vector<BehaviourFieldMetadata>>(found->second);
    if (!resolved->fieldIndex || *resolved->fieldIndex >= fields.size()) {
        return false;
    }
    fields[*resolved->fieldIndex].hidden = hidden;
    return true;
}

bool useBehaviourPropertyAsRange(Behaviour& behaviour, std::string_view propertyName) {
    const auto property = propertyNamed(behaviour, propertyName);
    if (!detail::isRangeProperty(property)) {
        return false;
    }
    behaviour.fieldsTopology.erase(property);
    return true;
}

bool setBehaviourPropertyAlias(Behaviour& behaviour, std::string_view propertyName, std::string_view alias) {
    const auto property = propertyNamed(behaviour, propertyName);
    if (alias.empty() || !property.is_valid() || usesTopologicalBehaviourFields(behaviour, property)) {
        return false;
    }
    auto candidate = behaviour.fieldsTopology;
    bool hidden = false;
    if (auto found = candidate.find(property); found != candidate.end()) {
        hidden = std::get<BehaviourFieldMetadata>(found->second).hidden;
    }
    candidate.insert_or_assign(property, BehaviourFieldMetadata{std::string(alias), hidden});
    if (!detail::hasUniquePublicNames(behaviour, candidate)) {
        return false;
    }
    behaviour.fieldsTopology = std::move(candidate);
    return true;
}

bool clearBehaviourPropertyAlias(Behaviour& behaviour, std::string_view propertyName) {
    const auto property = propertyNamed(behaviour, propertyName);
    if (!property.is_valid()) {
        return false;
    }
    auto found = behaviour.fieldsTopology.find(property);
    if (found == behaviour.fieldsTopology.end()) {
        return true;
    }
    auto* single = std::get_if<BehaviourFieldMetadata>(&found->second);
    if (single == nullptr) {
        return false;
    }
    single->alias.clear();
    return true;
}

bool addBehaviourField(Behaviour& behaviour, std::string_view propertyName, std::string_view fieldName) {
    const auto property = propertyNamed(behaviour, propertyName);
    if (!property.is_valid() || !behaviour.fieldsTopology.contains(property)) {
        return false;
    }
    auto candidate = behaviour.fieldsTopology;
    auto* fields = std::get_if<std::vector<BehaviourFieldMetadata>>(&candidate.at(property));
    if (fields == nullptr || !detail::isRangeProperty(property)) {
        return false;
    }
    if (detail::rangeLength(behaviour, property) != fields->size()) {
        return false;
    }
    fields->push_back({std::string(fieldName), false});
    const std::size_t length = fields->size();
    if (!detail::hasUniquePublicNames(behaviour, candidate)) {
        return false;
    }
    detail::resizeRange(behaviour, property, length);
    behaviour.fieldsTopology = std::move(candidate);
    return true;
}

namespace {
// The field list that holds a resolved field, when the field is inside it; null otherwise.
std::vector<BehaviourFieldMetadata>* fieldListOf(BehaviourFieldsTopology& topology,
                                                 const ResolvedBehaviourField& resolved) {
    auto found = topology.find(resolved.property);
    if (found == topology.end() || !resolved.fieldIndex) {
        return nullptr;
    }
    auto* fields = std::get_if<std::vector<BehaviourFieldMetadata>>(&found->second);
    return fields != nullptr && *resolved.fieldIndex < fields->size() ? fields : nullptr;
}
}  // namespace

bool renameBehaviourField(Behaviour& behaviour, std::string_view oldName, std::string_view newName) {
    if (oldName == newName) {
        return true;
    }
    const auto resolved = resolveBehaviourField(behaviour, oldName);
    if (!resolved) {
        return false;
    }
    auto candidate = behaviour.fieldsTopology;
    auto* fields = fieldListOf(candidate, *resolved);
    if (fields == nullptr) {
        return false;
    }
    (*fields)[*resolved->fieldIndex].alias = std::string(newName);
    if (!detail::hasUniquePublicNames(behaviour, candidate)) {
        return false;
    }
    behaviour.fieldsTopology = std::move(candidate);
    return true;
}

bool deleteBehaviourField(Behaviour& behaviour, std::string_view fieldName) {
    const auto resolved = resolveBehaviourField(behaviour, fieldName);
    if (!resolved) {
        return false;
    }
    auto candidate = behaviour.fieldsTopology;
    auto* fields = fieldListOf(candidate, *resolved);
    if (fields == nullptr || !detail::isRangeProperty(resolved->property) ||
        detail::rangeLength(behaviour, resolved->property) != fields->size()) {
        return false;
    }
    const std::size_t index = *resolved->fieldIndex;
    fields->erase(fields->begin() + static_cast<std::ptrdiff_t>(index));
    detail::eraseRangeElement(behaviour, resolved->property, index);
    behaviour.fieldsTopology = std::move(candidate);
    return true;
}

}  // namespace domain::scene::model
