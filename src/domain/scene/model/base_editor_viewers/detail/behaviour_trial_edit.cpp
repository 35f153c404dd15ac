#include "domain/scene/model/base_editor_viewers/detail/behaviour_trial_edit.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/behaviours/value_type_names.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model::editor_detail {

namespace {
using AssetId = common::GenericId<assets::Asset>;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using ObjectId = common::GenericId<ModelObject>;

template <class T>
bool sameValue(const rttr::property& property, const rttr::instance& a, const rttr::instance& b) {
    return property.get_value(a).get_value<T>() == property.get_value(b).get_value<T>();
}

template <class T>
bool sameRange(const rttr::property& property, const rttr::instance& a, const rttr::instance& b) {
    const auto* left = property.get_value(a).get_value<std::vector<T>*>();
    const auto* right = property.get_value(b).get_value<std::vector<T>*>();
    if (left == nullptr || right == nullptr) return left == right;
    return *left == *right;
}

// The kind of a property, or none for a type outside the property type list (such a
// property is never written by the editors).
std::optional<std::size_t> kindOf(const rttr::type& type) {
    try {
        return behaviourPropertyKind(type);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}
}  // namespace

const Behaviour* findBehaviour(const Topology& topology, const BehaviourId& behaviourId) {
    const auto& byId = topology.behaviours().get<index::byId>();
    auto found = byId.find(behaviourId);
    return found == byId.end() ? nullptr : found->get();
}

const Behaviour& behaviourOrThrow(const Topology& topology, const BehaviourId& behaviourId) {
    const Behaviour* behaviour = findBehaviour(topology, behaviourId);
    if (behaviour == nullptr) {
        throw common::ZvkException(fmt::format("Behaviour with id {} doesn't exist", behaviourId));
    }
    return *behaviour;
}

bool sameEditableState(const Behaviour& a, const Behaviour& b) {
    if (a.get_type() != b.get_type() || a.id != b.id || a.objectId != b.objectId || a.hidden != b.hidden ||
        a.fieldsTopology != b.fieldsTopology) {
        return false;
    }
    const rttr::instance left(const_cast<Behaviour&>(a));
    const rttr::instance right(const_cast<Behaviour&>(b));
    for (const auto& property : a.get_type().get_properties()) {
        const auto kind = kindOf(property.get_type());
        if (!kind) continue;
        bool same = true;
        switch (*kind) {
            case 0:
                same = sameValue<std::string>(property, left, right);
                break;
            case 1:
                same = sameValue<Guid>(property, left, right);
                break;
            case 2:
                same = sameValue<AssetId>(property, left, right);
                break;
            case 3:
                same = sameValue<DataId>(property, left, right);
                break;
            case 4:
                same = sameValue<SettingId>(property, left, right);
                break;
            case 5:
                same = sameValue<BehaviourId>(property, left, right);
                break;
            case 6:
                same = sameValue<ObjectId>(property, left, right);
                break;
            case 7:
                same = sameRange<Guid>(property, left, right);
                break;
            case 8:
                same = sameRange<AssetId>(property, left, right);
                break;
            case 9:
                same = sameRange<DataId>(property, left, right);
                break;
            case 10:
                same = sameRange<SettingId>(property, left, right);
                break;
            case 11:
                same = sameRange<BehaviourId>(property, left, right);
                break;
            case 12:
                same = sameRange<ObjectId>(property, left, right);
                break;
            default:
                break;
        }
        if (!same) return false;
    }
    return true;
}

void installBehaviour(Topology& topology, const BehaviourId& behaviourId, std::unique_ptr<Behaviour> changed) {
    auto& container = topology.behaviours();
    const auto& byId = container.get<index::byId>();
    auto found = byId.find(behaviourId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("Behaviour with id {} doesn't exist", behaviourId));
    }
    std::shared_ptr<Behaviour> installed(std::move(changed));
    container.modify(found, [&](detail::BehaviourPtr& holder) { holder = detail::BehaviourPtr(installed); });
}

const rttr::type& invalidType() {
    static const rttr::type type = rttr::type::get_by_name("invalid_rttr_type");
    return type;
}

std::optional<rttr::type> valueTypeOf(const Topology& topology, const DataId& id) {
    if (id.isNull()) return std::nullopt;
    const auto& byId = topology.data().get<index::byId>();
    auto found = byId.find(id);
    if (found == byId.end() || found->type >= behaviour::dataValueTypes().size()) return invalidType();
    return behaviour::dataValueTypes()[found->type];
}

namespace {
rttr::type settingValueType(std::uint64_t type) {
    return type == 0 ? rttr::type::get<bool>() : rttr::type::get<std::int8_t>();
}
}  // namespace

std::optional<rttr::type> valueTypeOf(const Topology& topology, const SettingId& id) {
    if (id.isNull()) return std::nullopt;
    const auto& byId = topology.settings().get<index::byId>();
    auto found = byId.find(id);
    if (found != byId.end()) return settingValueType(found->type);
    // A setting that only a setting function of the rig graph produces: the function's
    // output parameter gives its type.
    for (const auto& function : topology.hierarchyUpdate().setting_functions.get<index::Sequence>()) {
        for (std::size_t i = 0; i < function.output_ids.size(); ++i) {
            if (function.output_ids[i] != id.guid()) continue;
            if (i >= function.outputs.size()) return invalidType();
            return function.outputs[i].type.index() == 0 ? rttr::type::get<bool>() : rttr::type::get<std::int8_t>();
        }
    }
    return invalidType();
}

std::optional<rttr::type> valueTypeOf(const Topology& topology, const BehaviourId& id) {
    if (id.isNull()) return std::nullopt;
    const Behaviour* behaviour = findBehaviour(topology, id);
    if (behaviour == nullptr) return invalidType();
    return behaviour->get_type();
}

bool checkDest(const rttr::property& property, const rttr::type& valueType) {
    const rttr::variant dest = property.get_metadata("dest");
    if (!dest.is_valid()) return true;
    return dest.get_value<rttr::type>() == valueType;
}

template <class Id>
bool check(const rttr::property& property, const std::optional<rttr::type>& valueType) {
    if (valueType && !valueType->is_valid()) return false;
    const std::size_t kind = behaviourPropertyKind(property.get_type());
    const rttr::type expected = kind >= 7 ? rttr::type::get<std::vector<Id>*>() : rttr::type::get<Id>();
    if (property.get_type() != expected) return false;
    if (valueType) return checkDest(property, *valueType);
    return true;
}

template bool check<std::string>(const rttr::property&, const std::optional<rttr::type>&);
template bool check<AssetId>(const rttr::property&, const std::optional<rttr::type>&);
template bool check<DataId>(const rttr::property&, const std::optional<rttr::type>&);
template bool check<SettingId>(const rttr::property&, const std::optional<rttr::type>&);
template bool check<BehaviourId>(const rttr::property&, const std::optional<rttr::type>&);
template bool check<ObjectId>(const rttr::property&, const std::optional<rttr::type>&);

}  // namespace domain::scene::model::editor_detail
