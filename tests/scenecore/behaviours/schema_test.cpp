// The live reflection registry against the committed behaviour schema.

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <gtest/gtest.h>
#include <rttr/type>

#include "common/math/rotation.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviours/member_types.h"
#include "domain/scene/model/behaviours/value_type_names.h"

namespace {

using namespace domain::scene::model;
using behaviour::AssetId;
using behaviour::BehaviourId;
using behaviour::DataId;
using behaviour::ObjectId;
using behaviour::SettingId;

struct SchemaProperty {
    std::string name, kind, dest, defValue, description;
};

struct SchemaClass {
    std::string name, description;
    std::vector<SchemaProperty> properties;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::vector<SchemaClass> loadSchema() {
    std::ifstream in(VK_TEST_DATA_DIR "/behaviours/schema.tsv");
    EXPECT_TRUE(in.good());
    std::vector<SchemaClass> classes;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        if (fields[0] == "class") {
            classes.push_back({fields.at(1), fields.at(2), {}});
        } else {
            classes.back().properties.push_back({fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.at(5)});
        }
    }
    return classes;
}

const std::vector<SchemaClass>& schema() {
    static const auto classes = loadSchema();
    return classes;
}

// The kind names of the schema for the thirteen reflected property types.
std::string kindOf(const rttr::type& type) {
    static const std::vector<std::pair<rttr::type, std::string>> kinds{
        {rttr::type::get<std::string>(), "String"},
        {rttr::type::get<Guid>(), "Guid"},
        {rttr::type::get<AssetId>(), "Asset"},
        {rttr::type::get<DataId>(), "Data"},
        {rttr::type::get<SettingId>(), "Setting"},
        {rttr::type::get<BehaviourId>(), "Behaviour"},
        {rttr::type::get<ObjectId>(), "Object"},
        {rttr::type::get<std::vector<Guid>*>(), "GuidRange"},
        {rttr::type::get<std::vector<AssetId>*>(), "AssetRange"},
        {rttr::type::get<std::vector<DataId>*>(), "DataRange"},
        {rttr::type::get<std::vector<SettingId>*>(), "SettingRange"},
        {rttr::type::get<std::vector<BehaviourId>*>(), "BehaviourRange"},
        {rttr::type::get<std::vector<ObjectId>*>(), "ObjectRange"},
    };
    for (const auto& [candidate, name] : kinds) {
        if (candidate == type) return name;
    }
    return "unknown rttr type(" + type.get_name().to_string() + ")";
}

// The schema's name of a "dest": a value type name for data and settings, else
// the registered name of the behaviour or asset class.
std::string destOf(const rttr::property& property, const std::string& kind) {
    const auto dest = property.get_metadata("dest");
    if (!dest.is_valid()) return "-";
    if (!dest.is_type<rttr::type>()) return "not a type";
    const auto type = dest.get_value<rttr::type>();
    if (kind == "Data" || kind == "DataRange") {
        static const std::vector<std::pair<rttr::type, std::string>> values{
            {rttr::type::get<bool>(), "bool"},
            {rttr::type::get<int>(), "int"},
            {rttr::type::get<float>(), "float"},
            {rttr::type::get<Eigen::Vector3f>(), "Vector3f"},
            {rttr::type::get<Eigen::Vector4f>(), "Vector4f"},
            {rttr::type::get<math::Rotation>(), "Rotation"},
            {rttr::type::get<Eigen::Matrix3f>(), "Matrix3f"},
            {rttr::type::get<Eigen::Matrix4f>(), "Matrix4f"},
            {rttr::type::get<Eigen::Quaternionf>(), "Quaternionf"},
            {rttr::type::get<std::string>(), "string"},
            {rttr::type::get<Eigen::Matrix<bool, 3, 1>>(), "Vector3b"},
        };
        for (const auto& [candidate, name] : values) {
            if (candidate == type) return name;
        }
        return "unknown subtype(" + type.get_name().to_string() + ")";
    }
    if (kind == "Setting" || kind == "SettingRange") {
        if (type == rttr::type::get<bool>()) return "bool";
        if (type == rttr::type::get<std::int8_t>()) return "int";
        return "unknown subtype(" + type.get_name().to_string() + ")";
    }
    return type.get_name().to_string();
}

std::string defValueOf(const rttr::property& property) {
    const auto value = property.get_metadata("def_value");
    if (!value.is_valid()) return "-";
    if (!value.is_type<int>()) return "not an int";
    return std::to_string(value.get_value<int>());
}

class SchemaTest : public ::testing::TestWithParam<std::size_t> {};

TEST(SchemaFileTest, ListsEveryClassOnce) {
    std::set<std::string> names;
    std::size_t properties = 0;
    for (const auto& c : schema()) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        properties += c.properties.size();
    }
    EXPECT_EQ(names.size(), 119u);
    // The custom camera's field of view is not among them: it does not travel with the file.
    EXPECT_EQ(properties, 529u);
}

TEST(SchemaFileTest, NoPropertyTakesANameOfTheBehaviourFile) {
    // The behaviour file writes these keys itself.
    for (const auto& c : schema()) {
        for (const auto& p : c.properties) {
            EXPECT_TRUE(p.name != "type" && p.name != "id" && p.name != "hidden" && p.name != "fieldsTopology")
                << c.name << "." << p.name;
        }
    }
}

TEST(SchemaFileTest, TheRegistryHoldsNoOtherBehaviourClass) {
    std::set<std::string> listed;
    for (const auto& c : schema()) listed.insert(c.name);
    const auto base = rttr::type::get<Behaviour>();
    for (const auto& type : rttr::type::get_types()) {
        if (type == base || !type.is_class() || !type.is_derived_from(base)) continue;
        EXPECT_TRUE(listed.count(type.get_name().to_string())) << type.get_name();
    }
}

TEST_P(SchemaTest, ClassMatchesTheRegistry) {
    const auto& expected = schema().at(GetParam());
    SCOPED_TRACE(expected.name);
    const auto type = rttr::type::get_by_name(expected.name);
    ASSERT_TRUE(type.is_valid());
    EXPECT_TRUE(type.is_derived_from<Behaviour>());

    const auto constructors = type.get_constructors();
    ASSERT_EQ(constructors.size(), 1u);
    const auto ctor = type.get_constructor();
    ASSERT_TRUE(ctor.is_valid());
    const auto description = ctor.get_metadata("description");
    ASSERT_TRUE(description.is_type<std::string_view>());
    EXPECT_EQ(description.get_value<std::string_view>(), expected.description);

    const auto created = createBehaviour(expected.name);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->get_type(), type);
    EXPECT_EQ(ctor.get_metadata("type_id").get_value<std::type_index>(), std::type_index(typeid(*created)));

    const auto properties = type.get_properties();
    ASSERT_EQ(properties.size(), expected.properties.size());
    std::size_t i = 0;
    for (const auto& property : properties) {
        const auto& want = expected.properties[i++];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(property.get_name().to_string(), want.name);
        const auto kind = kindOf(property.get_type());
        EXPECT_EQ(kind, want.kind);
        EXPECT_EQ(destOf(property, kind), want.dest);
        const auto dest = property.get_metadata("dest");
        if (dest.is_valid() && (kind == "Data" || kind == "DataRange")) {
            EXPECT_EQ(behaviour::dataValueTypeName(dest.get_value<rttr::type>()), want.dest);
        }
        if (dest.is_valid() && (kind == "Setting" || kind == "SettingRange")) {
            EXPECT_EQ(behaviour::settingValueTypeName(dest.get_value<rttr::type>()), want.dest);
        }
        EXPECT_EQ(defValueOf(property), want.defValue);
        const auto help = property.get_metadata("description");
        ASSERT_TRUE(help.is_type<std::string_view>());
        EXPECT_EQ(help.get_value<std::string_view>(), want.description);
        EXPECT_EQ(help.to_string(), want.description);

        // A new instance holds null ids and empty lists and texts.
        const auto value = property.get_value(*created);
        if (kind.ends_with("Range")) {
            EXPECT_TRUE(value.get_type().is_pointer());
        } else if (kind == "String") {
            EXPECT_TRUE(value.get_value<std::string>().empty());
        } else if (kind == "Guid") {
            EXPECT_TRUE(value.get_value<Guid>().isNull());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllBehaviours, SchemaTest, ::testing::Range<std::size_t>(0, 119),
                         [](const auto& info) { return schema().at(info.param).name; });

TEST(SchemaFileTest, TextsKeepTheirExactLengths) {
    std::map<std::string, std::string> texts;
    for (const auto& c : schema()) {
        for (const auto& p : c.properties) texts[c.name + "." + p.name] = p.description;
    }
    EXPECT_EQ(texts["Mirror.symmetry_plane"].size(), 120u);
    EXPECT_EQ(texts["Mirror.t_pose_rotation"].size(), 99u);
    EXPECT_TRUE(texts["Point.use_color"].ends_with("Point "));
}

}  // namespace
