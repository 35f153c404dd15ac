// The JSON form of the stored rig graph.

#include "common/json/archive_members.h"
// The archive header first: it configures RapidJSON for everything below.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "logger/scoped_logger.h"

namespace domain::hierarchy_update {

namespace {

namespace json = common::json;
using Input = cereal::JSONInputArchive;
using Output = cereal::JSONOutputArchive;

constexpr std::array<const char*, std::variant_size_v<AttributeId>> kAttributeTypes = {
    "regular_function_attribute_id",
    "activity_attribute_id",
    "regular_data_attribute_id",
    "actuality_attribute_id",
    "setting_function_attribute_id",
    "setting_data_attribute_id",
    "group_attribute_id",
    "external_property_attribute_id",
    "constant_data_attribute_id",
    "constant_setting_attribute_id",
};
constexpr std::array<const char*, std::variant_size_v<NodeId>> kNodeTypes = {
    "group_id",        "interface_id",        "external_properties_id", "constant_datas_id",   "constant_settings_id",
    "model_object_id", "regular_function_id", "regular_data_id",        "setting_function_id", "setting_data_id",
};
// The file's names of the external properties, by value.
constexpr std::array<const char*, 8> kPropertyNames = {
    "fixation",         "ik_fk",         "kinematics_type", "interpolation_type",
    "is_interpolation", "after_physics", "is_key",          "is_stretching",
};

template <std::size_t N>
std::size_t toVariantIndex(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return i;
    }
    return N;
}

// ---- writing ----

void writeGuid(Output& archive, const char* name, const Guid& id) {
    json::writeMember(archive, name, to_string(id));
}

void writePosition(Output& archive, const char* name, const Position& position) {
    if (!position) return;
    json::startArrayMember(archive, name);
    for (const int value : {position->x(), position->y()}) {
        archive.startNode();
        archive.makeArray();
        archive.writeName();
        archive.saveValue(static_cast<std::int32_t>(value));
        archive.finishNode();
    }
    archive.finishNode();
}

void writeStrings(Output& archive, const char* name, const std::vector<std::string>& values) {
    json::startArrayMember(archive, name);
    for (const auto& value : values) json::writeElement(archive, value);
    archive.finishNode();
}

void saveFunction(Output& archive, const RegularFunction& f) {
    writeGuid(archive, "id", f.hyperedge_id.guid());
    json::writeMember(archive, "name", f.name);
    json::writeMember(archive, "function_name", f.function_name);
    json::writeMember(archive, "is_convertible", f.is_convertible);
    writePosition(archive, "position", f.position);
    if (const auto entries = arrayEntries(f.input); !entries.empty()) writeStrings(archive, "input_arrays", entries);
    if (const auto entries = arrayEntries(f.output); !entries.empty()) writeStrings(archive, "output_arrays", entries);
}

void saveSettingFunction(Output& archive, const SettingFunction& f) {
    writeGuid(archive, "id", f.id);
    json::writeMember(archive, "name", f.name);
    json::writeMember(archive, "function_name", f.function_name);
    json::writeMember(archive, "is_convertible", f.is_convertible);
    writePosition(archive, "position", f.position);
    std::vector<std::string> outputs;
    outputs.reserve(f.output_ids.size());
    for (const Guid& id : f.output_ids) outputs.push_back(to_string(id));
    writeStrings(archive, "output_ids", outputs);
    if (const auto entries = arrayEntries(f.inputs); !entries.empty()) writeStrings(archive, "input_arrays", entries);
}

void saveGroup(Output& archive, const Group& group) {
    writeGuid(archive, "id", group.id.guid());
    json::writeMember(archive, "name", group.name);
    writePosition(archive, "position", group.position);
    writePosition(archive, "externalPosition", group.externalPosition);
    writePosition(archive, "inPosition", group.inPosition);
    writePosition(archive, "outPosition", group.outPosition);
    for (const auto& [name, side] : {std::pair{"inputs", &group.inputs}, std::pair{"outputs", &group.outputs}}) {
        json::startArrayMember(archive, name);
        for (const auto& attribute : side->get<index::Sequence>()) {
            archive.startNode();
            json::writeMember(archive, "name", attribute.name);
            writeGuid(archive, "id", attribute.id);
            archive.finishNode();
        }
        archive.finishNode();
    }
    json::startArrayMember(archive, "nodes");
    for (const NodeId& node : group.nodes.get<index::Sequence>()) {
        if (!isListableNode(node)) {
            // Such a node id could not be read back, and the scene would no longer open.
            VK_LOG(Warning) << "hierarchy_update::save: group " << group.name << " lists a " << kNodeTypes[node.index()]
                            << " node " << to_string(toGuid(node)) << "; left out";
            continue;
        }
        archive.startNode();
        saveId(archive, node);
        archive.finishNode();
    }
    archive.finishNode();
}

// ---- reading ----

template <class Id>
Id loadAndWrapGuid(Input& archive, const char* name) {
    std::string text;
    if (!json::readOptional(archive, name, text)) return Id();
    return Id(Guid(text));
}

Position readPosition(Input& archive, const char* name) {
    Eigen::Vector2i value(0, 0);
    json::readOptionalWith(archive, name, [&] {
        archive.startNode();
        cereal::size_type rows = 0;
        archive.loadSize(rows);
        if (rows < 2) throw std::runtime_error("a position needs two rows");
        for (int row = 0; row < 2; ++row) {
            archive.startNode();
            cereal::size_type columns = 0;
            archive.loadSize(columns);
            if (columns < 1) throw std::runtime_error("a position row needs one value");
            std::int32_t v = 0;
            archive.loadValue(v);
            value[row] = v;
            archive.finishNode();
        }
        archive.finishNode();
    });
    // A stored (0, 0) reads as no position, as it always has.
    if (value == Eigen::Vector2i(0, 0)) return std::nullopt;
    return value;
}

// The strings of the array member name, or none when absent; the archive is left outside
// the member whatever happens.
std::optional<std::vector<std::string>> readStrings(Input& archive, const char* name) {
    std::size_t count = 0;
    if (!json::enterOptionalArray(archive, name, count)) return std::nullopt;
    std::vector<std::string> values;
    try {
        for (std::size_t i = 0; i < count; ++i) json::readElement(archive, values.emplace_back());
    } catch (...) {
        archive.finishNode();
        throw;
    }
    archive.finishNode();
    return values;
}

ArraySizes parseEntries(const std::vector<std::string>& entries) {
    ArraySizes sizes;
    for (const auto& entry : entries) sizes.push_back(parseToPathAndSize(entry));
    return sizes;
}

// Reads each element of the array member name as an object.
template <class Read>
void forEachElement(Input& archive, const char* name, Read&& read) {
    std::size_t count = 0;
    if (!json::enterOptionalArray(archive, name, count)) return;
    for (std::size_t i = 0; i < count; ++i) {
        json::enterObjectElement(archive);
        read();
        archive.finishNode();
    }
    archive.finishNode();
}

RegularFunction loadFunction(Input& archive) {
    RegularFunction f;
    f.hyperedge_id = loadAndWrapGuid<HyperedgeId>(archive, "id");
    json::readOptional(archive, "name", f.name);
    json::readOptional(archive, "function_name", f.function_name);
    json::readOptional(archive, "is_convertible", f.is_convertible);
    f.position = readPosition(archive, "position");
    const auto& registry = scene::rig_node::Factory::instance();
    const auto entry = registry.find(f.function_name);
    if (entry == registry.end()) throw std::runtime_error("Unknown function name " + f.function_name);
    f.input = entry->second.input_tree;
    f.output = entry->second.output_tree;
    try {
        for (const auto& [name, tree] : {std::pair{"input_arrays", &f.input}, std::pair{"output_arrays", &f.output}}) {
            if (!check_on_vector(*tree)) continue;
            if (const auto entries = readStrings(archive, name)) resizeVectors(*tree, parseEntries(*entries));
        }
    } catch (const std::exception& e) {
        // The function keeps the counts applied so far; the rest of the scene still loads.
        VK_LOG(Warning) << "hierarchy_update::load: array sizes of function " << f.name << " ("
                        << to_string(f.hyperedge_id.guid()) << ") left out: " << e.what();
    }
    return f;
}

SettingFunction loadSettingFunction(Input& archive) {
    SettingFunction f;
    f.id = loadAndWrapGuid<SettingFunctionId>(archive, "id").guid();
    json::readOptional(archive, "name", f.name);
    json::readOptional(archive, "function_name", f.function_name);
    json::readOptional(archive, "is_convertible", f.is_convertible);
    f.position = readPosition(archive, "position");
    const auto& registry = setting_node::Factory::instance();
    const auto entry = registry.find(f.function_name);
    if (entry == registry.end()) throw std::runtime_error("Unknown function name " + f.function_name);
    f.inputs = entry->second.description.inputs;
    f.outputs = entry->second.description.outputs;
    if (const auto ids = readStrings(archive, "output_ids")) {
        for (const auto& text : *ids) f.output_ids.emplace_back(text);
    }
    try {
        const bool hasArray =
            std::any_of(f.inputs.begin(), f.inputs.end(), [](const auto& input) { return input.array_size >= 0; });
        if (hasArray) {
            if (const auto entries = readStrings(archive, "input_arrays")) {
                resizeInputVectors(f.inputs, parseEntries(*entries));
            }
        }
    } catch (const std::exception& e) {
        VK_LOG(Warning) << "hierarchy_update::load: array sizes of setting function " << f.name << " ("
                        << to_string(f.id) << ") left out: " << e.what();
    }
    return f;
}

Group loadGroup(Input& archive) {
    const auto id = loadAndWrapGuid<GroupId>(archive, "id");
    std::string name;
    json::readOptional(archive, "name", name);
    Group group(name, id);
    group.position = readPosition(archive, "position");
    group.externalPosition = readPosition(archive, "externalPosition");
    group.inPosition = readPosition(archive, "inPosition");
    group.outPosition = readPosition(archive, "outPosition");
    for (const auto& [key, side] : {std::pair{"inputs", &group.inputs}, std::pair{"outputs", &group.outputs}}) {
        forEachElement(archive, key, [&, side = side] {
            Group::Attribute attribute;
            json::readOptional(archive, "name", attribute.name);
            attribute.id = loadAndWrapGuid<GroupId>(archive, "id").guid();
            side->insert(attribute);
        });
    }
    forEachElement(archive, "nodes", [&] { group.nodes.insert(loadNodeId(archive)); });
    return group;
}

// Refuses groups that list each other in a ring: every walk up the graph would never end.
void checkGroupCycles(const HierarchyUpdate& update) {
    // 0: not seen, 1: on the current walk, 2: known to reach the top.
    std::unordered_map<GroupId, char> state;
    for (const Group& group : update.groups.get<index::Sequence>()) {
        std::vector<GroupId> walk;
        GroupId current = group.id;
        while (!current.isNull()) {
            char& mark = state[current];
            if (mark == 2) break;
            if (mark == 1) {
                throw std::runtime_error(
                    fmt::format("Rig graph groups nest in a cycle at group {}", to_string(current.guid())));
            }
            mark = 1;
            walk.push_back(current);
            current = update.parentGroupId(current);
        }
        for (const auto& id : walk) state[id] = 2;
    }
}

}  // namespace

bool isListableNode(const NodeId& node) {
    return node.index() == 0 || node.index() >= 5;
}

void saveId(Output& archive, const AttributeId& id) {
    json::writeMember(archive, "type", std::string(kAttributeTypes[id.index()]));
    std::visit(
        [&](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, RegularFunctionAttributeId>) {
                writeGuid(archive, "function_id", a.function_id.guid());
                json::writeMember(archive, "attribute_id", a.attribute_id);
            } else if constexpr (std::is_same_v<T, SettingFunctionAttributeId>) {
                writeGuid(archive, "function_id", a.function_id.guid());
                json::writeMember(archive, "attribute_id", std::uint64_t{a.attribute_id});
                json::writeMember(archive, "attribute_sub_id", std::uint64_t{a.attribute_sub_id});
            } else if constexpr (std::is_same_v<T, GroupAttributeId>) {
                writeGuid(archive, "group_id", a.group_id.guid());
                writeGuid(archive, "attribute_id", a.attribute_id);
            } else if constexpr (std::is_same_v<T, ExternalPropertyAttributeId>) {
                const auto value = static_cast<std::size_t>(a.property);
                if (value >= kPropertyNames.size()) {
                    throw std::runtime_error(
                        fmt::format("unknown external property with index {}", static_cast<int>(a.property)));
                }
                writeGuid(archive, "node_id", a.node_id.id);
                json::writeMember(archive, "property", std::string(kPropertyNames[value]));
            } else if constexpr (std::is_same_v<T, ConstantDataAttributeId> ||
                                 std::is_same_v<T, ConstantSettingAttributeId>) {
                writeGuid(archive, "group_id", a.group_id.id);
                writeGuid(archive, "attribute_id", a.attribute_id.guid());
            } else {
                writeGuid(archive, "id", a.id.guid());
            }
        },
        id);
}

void saveId(Output& archive, const NodeId& id) {
    json::writeMember(archive, "type", std::string(kNodeTypes[id.index()]));
    writeGuid(archive, "id", toGuid(id));
}

AttributeId loadAttributeId(Input& archive) {
    std::string type;
    json::readOptional(archive, "type", type);
    switch (toVariantIndex(kAttributeTypes, type)) {
        case 0: {
            RegularFunctionAttributeId a{loadAndWrapGuid<HyperedgeId>(archive, "function_id"), {}};
            json::readOptional(archive, "attribute_id", a.attribute_id);
            return a;
        }
        case 1:
            return ActivityAttributeId{loadAndWrapGuid<HyperedgeId>(archive, "id")};
        case 2:
            return RegularDataAttributeId{loadAndWrapGuid<DataId>(archive, "id")};
        case 3:
            return ActualityAttributeId{loadAndWrapGuid<DataId>(archive, "id")};
        case 4: {
            SettingFunctionAttributeId a{loadAndWrapGuid<SettingFunctionId>(archive, "function_id")};
            json::readOptional(archive, "attribute_id", a.attribute_id);
            json::readOptional(archive, "attribute_sub_id", a.attribute_sub_id);
            return a;
        }
        case 5:
            return SettingDataAttributeId{loadAndWrapGuid<SettingId>(archive, "id")};
        case 6:
            return GroupAttributeId{loadAndWrapGuid<GroupId>(archive, "group_id"),
                                    loadAndWrapGuid<GroupId>(archive, "attribute_id").guid()};
        case 7: {
            const Guid node = loadAndWrapGuid<GroupId>(archive, "node_id").guid();
            std::string property;
            json::readOptional(archive, "property", property);
            const auto value = toVariantIndex(kPropertyNames, property);
            if (value == kPropertyNames.size()) {
                throw std::runtime_error(fmt::format("unknown external property with type {}", property));
            }
            return ExternalPropertyAttributeId{{node}, static_cast<ExternalProperty>(value)};
        }
        case 8:
            return ConstantDataAttributeId{{loadAndWrapGuid<GroupId>(archive, "group_id").guid()},
                                           loadAndWrapGuid<DataId>(archive, "attribute_id")};
        case 9:
            return ConstantSettingAttributeId{{loadAndWrapGuid<GroupId>(archive, "group_id").guid()},
                                              loadAndWrapGuid<SettingId>(archive, "attribute_id")};
        default:
            throw std::runtime_error(fmt::format("unknown type {}", type));
    }
}

NodeId loadNodeId(Input& archive) {
    std::string type;
    json::readOptional(archive, "type", type);
    const Guid id = loadAndWrapGuid<GroupId>(archive, "id").guid();
    switch (toVariantIndex(kNodeTypes, type)) {
        case 0:
            return GroupId(id);
        case 1:
        case 2:
        case 3:
        case 4:
            throw std::runtime_error(fmt::format("wrong type {}", type));
        case 5:
            return ObjectId(id);
        case 6:
            return HyperedgeId(id);
        case 7:
            return DataId(id);
        case 8:
            return SettingFunctionId(id);
        case 9:
            return SettingId(id);
        default:
            throw std::runtime_error(fmt::format("unknown type {}", type));
    }
}

void save(Output& archive, const HierarchyUpdate& update) {
    json::startArrayMember(archive, "regular_functions");
    for (const auto& f : update.regular_functions.get<index::Sequence>()) {
        archive.startNode();
        saveFunction(archive, f);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "setting_functions");
    for (const auto& f : update.setting_functions.get<index::Sequence>()) {
        archive.startNode();
        saveSettingFunction(archive, f);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "connections");
    for (const auto& c : update.connections.get<index::Sequence>()) {
        archive.startNode();
        json::startObjectMember(archive, "source");
        saveId(archive, c.source);
        archive.finishNode();
        json::startObjectMember(archive, "destination");
        saveId(archive, c.destination);
        archive.finishNode();
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "groups");
    for (const auto& g : update.groups.get<index::Sequence>()) {
        archive.startNode();
        saveGroup(archive, g);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "objects");
    for (const auto& o : update.objects.get<index::Sequence>()) {
        archive.startNode();
        writeGuid(archive, "object", o.id.guid());
        writeGuid(archive, "group", o.rootGroupId.guid());
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "datas");
    for (const auto& d : update.datas.get<index::Sequence>()) {
        archive.startNode();
        writeGuid(archive, "group", d.group.guid());
        writeGuid(archive, "data", d.id.guid());
        writePosition(archive, "position", d.position);
        archive.finishNode();
    }
    archive.finishNode();
    json::startArrayMember(archive, "settings");
    for (const auto& s : update.settings.get<index::Sequence>()) {
        archive.startNode();
        writeGuid(archive, "group", s.group.guid());
        writeGuid(archive, "setting", s.id.guid());
        writePosition(archive, "position", s.position);
        archive.finishNode();
    }
    archive.finishNode();
    writeGuid(archive, "root_group_id", update.root_group_id.guid());
}

void load(Input& archive, HierarchyUpdate& update) {
    forEachElement(archive, "regular_functions", [&] { update.regular_functions.insert(loadFunction(archive)); });
    forEachElement(archive, "setting_functions",
                   [&] { update.setting_functions.insert(loadSettingFunction(archive)); });
    forEachElement(archive, "connections", [&] {
        Connection c;
        json::readOptionalWith(archive, "source", [&] {
            archive.startNode();
            c.source = loadAttributeId(archive);
            archive.finishNode();
        });
        json::readOptionalWith(archive, "destination", [&] {
            archive.startNode();
            c.destination = loadAttributeId(archive);
            archive.finishNode();
        });
        update.connections.insert(c);
    });
    {
        GroupsModifier modifier(update, true);
        forEachElement(archive, "groups", [&] { modifier.groups().insert(loadGroup(archive)); });
        forEachElement(archive, "objects", [&] {
            update.objects.insert(
                Object{loadAndWrapGuid<ObjectId>(archive, "object"), loadAndWrapGuid<GroupId>(archive, "group")});
        });
        forEachElement(archive, "datas", [&] {
            RegularData d;
            d.group = loadAndWrapGuid<GroupId>(archive, "group");
            d.id = loadAndWrapGuid<DataId>(archive, "data");
            d.position = readPosition(archive, "position");
            update.datas.insert(d);
        });
        forEachElement(archive, "settings", [&] {
            SettingData s;
            s.group = loadAndWrapGuid<GroupId>(archive, "group");
            s.id = loadAndWrapGuid<SettingId>(archive, "setting");
            s.position = readPosition(archive, "position");
            update.settings.insert(s);
        });
        update.root_group_id = loadAndWrapGuid<GroupId>(archive, "root_group_id");
    }
    checkGroupCycles(update);
}

void saveUpdateMember(Output& archive, const HierarchyUpdate& update) {
    json::startObjectMember(archive, "update");
    save(archive, update);
    archive.finishNode();
}

void loadUpdateMember(Input& archive, HierarchyUpdate& update) {
    // Read aside: a file that fails half-way must not cost the graph the caller holds.
    HierarchyUpdate loaded;
    if (json::enterOptionalObject(archive, "update")) {
        load(archive, loaded);
        archive.finishNode();
    }
    // Emptied without reports, as before a load; the swap then reports the loaded records.
    update.clear();
    update.swap(loaded);
}

}  // namespace domain::hierarchy_update
