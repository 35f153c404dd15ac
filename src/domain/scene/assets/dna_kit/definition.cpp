#include "domain/scene/assets/dna_kit/definition.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "common/json/rapidjson.h"

namespace domain::scene::assets::dna_kit {

namespace {

constexpr std::string_view magic = "VDNA1";
constexpr std::size_t max_count = 0xFFFF;

using Value = rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Any flaw of the document; caught by parse only.
struct Malformed {};

const Value& member(const Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) throw Malformed{};
    return it->value;
}

const Value& array(const Value& value) {
    if (!value.IsArray() || value.Size() > max_count) throw Malformed{};
    return value;
}

float number(const Value& value) {
    if (!value.IsNumber()) throw Malformed{};
    const auto f = static_cast<float>(value.GetDouble());
    if (!std::isfinite(f)) throw Malformed{};
    return f;
}

std::uint16_t index(const Value& value, std::size_t limit) {
    if (!value.IsUint64() || value.GetUint64() >= limit) throw Malformed{};
    return static_cast<std::uint16_t>(value.GetUint64());
}

std::vector<std::string> names(const Value& object, const char* name) {
    std::vector<std::string> out;
    for (const auto& item : array(member(object, name)).GetArray()) {
        if (!item.IsString()) throw Malformed{};
        out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
}

std::vector<std::uint16_t> indices(const Value& value, std::size_t limit) {
    std::vector<std::uint16_t> out;
    for (const auto& item : array(value).GetArray()) out.push_back(index(item, limit));
    return out;
}

template <class E>
E enumeration(const Value& object, const char* name, std::size_t count) {
    return static_cast<E>(index(member(object, name), count));
}

std::vector<LinearMap> maps(const Value& object, const char* name, std::size_t inputs, std::size_t outputs) {
    std::vector<LinearMap> out;
    for (const auto& item : array(member(object, name)).GetArray()) {
        if (!item.IsObject()) throw Malformed{};
        LinearMap map;
        map.inputs = indices(member(item, "inputs"), inputs);
        map.outputs = indices(member(item, "outputs"), outputs);
        const Value& values = member(item, "values");
        if (!values.IsArray() || values.Size() != map.inputs.size() * map.outputs.size()) throw Malformed{};
        for (const auto& v : values.GetArray()) map.values.push_back(number(v));
        if (item.HasMember("lo")) map.lo = number(item["lo"]);
        if (item.HasMember("hi")) map.hi = number(item["hi"]);
        if (!(map.lo <= map.hi)) throw Malformed{};
        out.push_back(std::move(map));
    }
    return out;
}

std::vector<std::vector<std::uint16_t>> joint_lists(const Value& object, const char* name, std::size_t joints) {
    std::vector<std::vector<std::uint16_t>> out;
    for (const auto& item : array(member(object, name)).GetArray()) out.push_back(indices(item, joints));
    return out;
}

Definition read_definition(const Value& root) {
    if (!root.IsObject()) throw Malformed{};
    Definition d;
    d.joints = names(root, "joints");
    d.rawControls = names(root, "rawControls");
    d.guiControls = names(root, "guiControls");
    d.blendShapes = names(root, "blendShapes");
    d.animatedMaps = names(root, "animatedMaps");
    d.rotationUnit = enumeration<RotationUnit>(root, "rotationUnit", 2);
    d.rotationSequence = enumeration<RotationSequence>(root, "rotationSequence", 6);
    d.rotationSign = enumeration<RotationSign>(root, "rotationSign", 2);
    const Value& neutral = member(root, "neutralJointValues");
    if (!neutral.IsArray() || neutral.Size() != d.joints.size() * joint_attribute_count) throw Malformed{};
    for (const auto& v : neutral.GetArray()) d.neutralJointValues.push_back(number(v));
    for (const auto& item : array(member(root, "guiToRaw")).GetArray()) {
        if (!item.IsObject()) throw Malformed{};
        d.guiToRaw.push_back({index(member(item, "gui"), d.guiControls.size()),
                              index(member(item, "raw"), d.rawControls.size()), number(member(item, "from")),
                              number(member(item, "to")), number(member(item, "slope")), number(member(item, "cut"))});
    }
    const std::size_t raw = d.rawControls.size();
    d.jointGroups = maps(root, "jointGroups", raw, d.joints.size() * joint_attribute_count);
    d.blendShapeGroups = maps(root, "blendShapeGroups", raw, d.blendShapes.size());
    d.animatedMapGroups = maps(root, "animatedMapGroups", raw, d.animatedMaps.size());
    d.twists = joint_lists(root, "twists", d.joints.size());
    d.swings = joint_lists(root, "swings", d.joints.size());
    return d;
}

void write_names(Writer& w, const char* key, const std::vector<std::string>& names) {
    w.Key(key);
    w.StartArray();
    for (const auto& n : names) w.String(n.data(), static_cast<rapidjson::SizeType>(n.size()));
    w.EndArray();
}

void write_indices(Writer& w, const std::vector<std::uint16_t>& indices) {
    w.StartArray();
    for (auto i : indices) w.Uint(i);
    w.EndArray();
}

void write_maps(Writer& w, const char* key, const std::vector<LinearMap>& maps) {
    w.Key(key);
    w.StartArray();
    for (const auto& map : maps) {
        w.StartObject();
        w.Key("inputs");
        write_indices(w, map.inputs);
        w.Key("outputs");
        write_indices(w, map.outputs);
        w.Key("values");
        w.StartArray();
        for (float v : map.values) w.Double(v);
        w.EndArray();
        // Unbounded sides are left out: JSON has no infinity.
        if (std::isfinite(map.lo)) {
            w.Key("lo");
            w.Double(map.lo);
        }
        if (std::isfinite(map.hi)) {
            w.Key("hi");
            w.Double(map.hi);
        }
        w.EndObject();
    }
    w.EndArray();
}

void write_joint_lists(Writer& w, const char* key, const std::vector<std::vector<std::uint16_t>>& lists) {
    w.Key(key);
    w.StartArray();
    for (const auto& list : lists) write_indices(w, list);
    w.EndArray();
}

}  // namespace

std::vector<std::byte> write(const Definition& d) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    write_names(w, "joints", d.joints);
    write_names(w, "rawControls", d.rawControls);
    write_names(w, "guiControls", d.guiControls);
    write_names(w, "blendShapes", d.blendShapes);
    write_names(w, "animatedMaps", d.animatedMaps);
    w.Key("rotationUnit");
    w.Uint(static_cast<unsigned>(d.rotationUnit));
    w.Key("rotationSequence");
    w.Uint(static_cast<unsigned>(d.rotationSequence));
    w.Key("rotationSign");
    w.Uint(static_cast<unsigned>(d.rotationSign));
    w.Key("neutralJointValues");
    w.StartArray();
    for (float v : d.neutralJointValues) w.Double(v);
    w.EndArray();
    w.Key("guiToRaw");
    w.StartArray();
    for (const auto& s : d.guiToRaw) {
        w.StartObject();
        w.Key("gui");
        w.Uint(s.gui);
        w.Key("raw");
        w.Uint(s.raw);
        w.Key("from");
        w.Double(s.from);
        w.Key("to");
        w.Double(s.to);
        w.Key("slope");
        w.Double(s.slope);
        w.Key("cut");
        w.Double(s.cut);
        w.EndObject();
    }
    w.EndArray();
    write_maps(w, "jointGroups", d.jointGroups);
    write_maps(w, "blendShapeGroups", d.blendShapeGroups);
    write_maps(w, "animatedMapGroups", d.animatedMapGroups);
    write_joint_lists(w, "twists", d.twists);
    write_joint_lists(w, "swings", d.swings);
    w.EndObject();
    std::vector<std::byte> bytes(magic.size() + buffer.GetSize());
    std::memcpy(bytes.data(), magic.data(), magic.size());
    std::memcpy(bytes.data() + magic.size(), buffer.GetString(), buffer.GetSize());
    return bytes;
}

bool parse(const std::byte* bytes, std::size_t size, Definition& out) {
    if (size < magic.size() || std::memcmp(bytes, magic.data(), magic.size()) != 0) return false;
    try {
        rapidjson::Document document;
        document.Parse(reinterpret_cast<const char*>(bytes) + magic.size(), size - magic.size());
        if (document.HasParseError()) return false;
        out = read_definition(document);
        return true;
    } catch (const Malformed&) {
        return false;
    } catch (const std::exception&) {
        // RapidJSON's checks and allocation failures: the bytes are not a definition either way.
        return false;
    }
}

}  // namespace domain::scene::assets::dna_kit
