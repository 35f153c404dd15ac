#include "domain/scene/model/json/behaviour_json.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <rttr/type>

#include "common/json/archive_members.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting.h"
#include "logger/scoped_logger.h"

namespace domain::scene::model {

namespace {

namespace json = common::json;

// Property kinds of the property type list: text, then the six id types as single
// values, then the same six as ranges (pointers to the member vectors).
constexpr std::size_t textKind = 0;
constexpr std::size_t firstRangeKind = 7;

const Guid& guidOf(const Guid& id) {
    return id;
}
template <typename Kind>
const Guid& guidOf(const common::GenericId<Kind>& id) {
    return id.guid();
}

// Calls visit.template operator()<Id>() with the id type of a kind from 1 to 12.
template <typename Visit>
void visitIdType(std::size_t kind, Visit&& visit) {
    switch (kind < firstRangeKind ? kind : kind - firstRangeKind + 1) {
        case 1:
            return visit.template operator()<Guid>();
        case 2:
            return visit.template operator()<common::GenericId<assets::Asset>>();
        case 3:
            return visit.template operator()<common::GenericId<Data>>();
        case 4:
            return visit.template operator()<common::GenericId<Setting>>();
        case 5:
            return visit.template operator()<common::GenericId<Behaviour>>();
        case 6:
            return visit.template operator()<common::GenericId<ModelObject>>();
        default:
            throw std::logic_error(fmt::format("behaviour property kind {} is not an id", kind));
    }
}

void saveProperty(cereal::JSONOutputArchive& archive, const rttr::property& property, const rttr::instance& behaviour) {
    const std::size_t kind = behaviourPropertyKind(property.get_type());
    const std::string name = property.get_name().to_string();
    const rttr::variant value = property.get_value(behaviour);
    if (kind == textKind) {
        json::writeMember(archive, name.c_str(), value.get_value<std::string>());
        return;
    }
    visitIdType(kind, [&]<typename Id>() {
        if (kind < firstRangeKind) {
            json::writeMember(archive, name.c_str(), to_string(guidOf(value.get_value<Id>())));
            return;
        }
        json::startArrayMember(archive, name.c_str());
        for (const Id& id : *value.get_value<std::vector<Id>*>()) json::writeElement(archive, to_string(guidOf(id)));
        archive.finishNode();
    });
}

// Reads the member of the property's name into the property when the object has one.
void loadProperty(cereal::JSONInputArchive& archive, const rttr::property& property, const rttr::instance& behaviour) {
    const std::size_t kind = behaviourPropertyKind(property.get_type());
    const std::string name = property.get_name().to_string();
    std::string text;
    if (kind == textKind) {
        if (json::readOptional(archive, name.c_str(), text)) property.set_value(behaviour, text);
        return;
    }
    visitIdType(kind, [&]<typename Id>() {
        if (kind < firstRangeKind) {
            if (json::readOptional(archive, name.c_str(), text))
                property.set_value(behaviour, Id(Guid::fromString(text)));
            return;
        }
        std::size_t size = 0;
        if (!json::enterOptionalArray(archive, name.c_str(), size)) return;
        auto& range = *property.get_value(behaviour).template get_value<std::vector<Id>*>();
        range.resize(size);
        for (auto& element : range) {
            json::readElement(archive, text);
            element = Id(Guid::fromString(text));
        }
        archive.finishNode();
    });
}

void saveFieldMetadata(cereal::JSONOutputArchive& archive, const BehaviourFieldMetadata& metadata) {
    json::writeMember(archive, "alias", metadata.alias);
    if (metadata.hidden) json::writeMember(archive, "hidden", true);
}

BehaviourFieldMetadata loadFieldMetadata(cereal::JSONInputArchive& archive) {
    BehaviourFieldMetadata metadata;
    json::readOptional(archive, "alias", metadata.alias);
    json::readOptional(archive, "hidden", metadata.hidden);
    return metadata;
}

void saveFieldsTopology(cereal::JSONOutputArchive& archive, const Behaviour& behaviour) {
    json::startArrayMember(archive, "fieldsTopology");
    for (const auto& [property, entry] : behaviour.fieldsTopology) {
        archive.startNode();
        json::writeMember(archive, "property", property.get_name().to_string());
        if (const auto* single = std::get_if<BehaviourFieldMetadata>(&entry)) {
            saveFieldMetadata(archive, *single);
        } else {
            json::startArrayMember(archive, "fields");
            for (const auto& field : std::get<std::vector<BehaviourFieldMetadata>>(entry)) {
                archive.startNode();
                saveFieldMetadata(archive, field);
                archive.finishNode();
            }
            archive.finishNode();
        }
        archive.finishNode();
    }
    archive.finishNode();
}

// The public names an entry adds: its alias or its field names, empty ones left out.
std::vector<std::string> entryNames(const BehaviourFieldEntry& entry) {
    std::vector<std::string> names;
    if (const auto* single = std::get_if<BehaviourFieldMetadata>(&entry)) {
        names.push_back(single->alias);
    } else {
        for (const auto& field : std::get<std::vector<BehaviourFieldMetadata>>(entry)) names.push_back(field.alias);
    }
    std::erase(names, std::string());
    return names;
}

// Entries for properties the class does not have are dropped; the first entry of a property
// wins. So is a field list on a property that holds one id (its fields would address a range
// that is not there) and an entry whose alias or field name an earlier entry already took
// (which of the two a name resolves to would follow the map's order, not the file's).
void loadFieldsTopology(cereal::JSONInputArchive& archive, Behaviour& behaviour) {
    std::size_t count = 0;
    if (!json::enterOptionalArray(archive, "fieldsTopology", count)) return;
    const rttr::type type = behaviour.get_type();
    std::unordered_set<std::string> takenNames;
    for (std::size_t i = 0; i < count; ++i) {
        json::enterObjectElement(archive);
        std::string propertyName;
        json::readOptional(archive, "property", propertyName);
        BehaviourFieldEntry entry;
        std::size_t fieldCount = 0;
        if (json::enterOptionalArray(archive, "fields", fieldCount)) {
            std::vector<BehaviourFieldMetadata> fields;
            fields.reserve(fieldCount);
            for (std::size_t f = 0; f < fieldCount; ++f) {
                json::enterObjectElement(archive);
                fields.push_back(loadFieldMetadata(archive));
                archive.finishNode();
            }
            archive.finishNode();
            entry = std::move(fields);
        } else {
            entry = loadFieldMetadata(archive);
        }
        archive.finishNode();
        const rttr::property property = type.get_property(propertyName);
        if (!property.is_valid() || behaviour.fieldsTopology.contains(property)) continue;
        if (std::holds_alternative<std::vector<BehaviourFieldMetadata>>(entry) && !detail::isRangeProperty(property)) {
            VK_LOG(Warning) << fmt::format("behaviour {}: fields of property {} dropped: the property is not a range",
                                           to_string(behaviour.id), propertyName);
            continue;
        }
        const std::vector<std::string> names = entryNames(entry);
        const auto taken = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return takenNames.contains(name); });
        if (taken != names.end()) {
            VK_LOG(Warning) << fmt::format(
                "behaviour {}: field metadata of property {} dropped: the name {} is taken by another property",
                to_string(behaviour.id), propertyName, *taken);
            continue;
        }
        takenNames.insert(names.begin(), names.end());
        behaviour.fieldsTopology.emplace(property, std::move(entry));
    }
    archive.finishNode();
}

}  // namespace

void save(cereal::JSONOutputArchive& archive, const Behaviour& behaviour) {
    const rttr::type type = behaviour.get_type();
    json::writeMember(archive, "type", type.get_name().to_string());
    json::writeMember(archive, "id", to_string(behaviour.id));
    if (behaviour.hidden) json::writeMember(archive, "hidden", true);
    // Reading through the registry needs a mutable instance; nothing is written to it.
    const rttr::instance instance(const_cast<Behaviour&>(behaviour));
    for (const auto& property : type.get_properties()) saveProperty(archive, property, instance);
    if (!behaviour.fieldsTopology.empty()) saveFieldsTopology(archive, behaviour);
}

void load(cereal::JSONInputArchive& archive, std::unique_ptr<Behaviour>& out) {
    std::string typeName;
    std::string idText;
    bool hidden = false;
    json::readOptional(archive, "type", typeName);
    const bool hasId = json::readOptional(archive, "id", idText);
    const Guid id = hasId ? Guid::fromString(idText) : Guid();
    json::readOptional(archive, "hidden", hidden);

    // Only a registered behaviour class is ever created: file text must not be able to
    // construct, and fill, an arbitrary reflected type.
    std::unique_ptr<Behaviour> behaviour = createBehaviour(typeName);
    if (!behaviour) throw std::runtime_error(fmt::format("failed load behaviour({})", typeName));

    const rttr::instance instance(*behaviour);
    for (const auto& property : behaviour->get_type().get_properties()) loadProperty(archive, property, instance);

    out = std::move(behaviour);
    out->id = common::GenericId<Behaviour>(id);
    out->hidden = hidden;
    loadFieldsTopology(archive, *out);
}

}  // namespace domain::scene::model
