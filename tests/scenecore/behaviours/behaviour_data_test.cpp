// Behaviour data helpers: named Dynamic entries, the custom camera's field of view,
// triangle frames and skinning.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rttr/type>

#include "common/json/archive_members.h"
#include "common/zvk_exception.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/skinned_mesh_calc.h"
#include "domain/scene/model/behaviours/custom_camera.h"
#include "domain/scene/model/behaviours/custom_transform_data.h"
#include "domain/scene/model/behaviours/dynamic_entries.h"
#include "domain/scene/model/behaviours/material.h"
#include "domain/scene/model/behaviours/physics_settings.h"
#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/triangle_frame_geometry.h"
#include "domain/scene/model/json/behaviour_json.h"

namespace {

using namespace domain::scene::model;
using namespace domain::scene::model::behaviour;

template <typename Id>
Id newId() {
    return Id(Guid::generateGuid());
}

TEST(DynamicEntriesTest, ANamesListShorterThanItsDataGivesEmptyLabels) {
    Dynamic dynamic;
    dynamic.datas = {newId<DataId>(), newId<DataId>(), newId<DataId>()};
    dynamic.dataNames = {newId<DataId>()};
    const auto entries = namedDatas(dynamic);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, dynamic.datas[0]);
    EXPECT_EQ(entries[0].name, dynamic.dataNames[0]);
    EXPECT_EQ(entries[2].id, dynamic.datas[2]);
    EXPECT_TRUE(entries[1].name.isNull());
    EXPECT_TRUE(entries[2].name.isNull());
}

TEST(DynamicEntriesTest, NamesBeyondTheListAreIgnored) {
    Dynamic dynamic;
    dynamic.settings = {newId<SettingId>()};
    dynamic.settingNames = {newId<DataId>(), newId<DataId>()};
    const auto entries = namedSettings(dynamic);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, dynamic.settingNames[0]);
    EXPECT_TRUE(namedDatas(Dynamic{}).empty());
}

TEST(DynamicEntriesTest, DescriptionsComeFromTheFirstMatchWithinTheShorterList) {
    Dynamic dynamic;
    const auto twice = newId<DataId>();
    const auto unmatched = newId<DataId>();
    dynamic.dataWithDescriptions = {newId<DataId>(), twice, twice, unmatched};
    dynamic.dataDescriptions = {newId<DataId>(), newId<DataId>(), newId<DataId>()};
    EXPECT_EQ(descriptionOf(dynamic, twice), dynamic.dataDescriptions[1]);
    EXPECT_TRUE(descriptionOf(dynamic, unmatched).isNull());  // past the shorter list
    EXPECT_TRUE(descriptionOf(dynamic, newId<DataId>()).isNull());

    const auto setting = newId<SettingId>();
    dynamic.settingsWithDescriptions = {setting};
    dynamic.settingsDescriptions = {newId<DataId>()};
    EXPECT_EQ(descriptionOf(dynamic, setting), dynamic.settingsDescriptions[0]);
}

// The behaviour file's text of one behaviour, and the behaviour read back from it.
std::string savedText(const Behaviour& behaviour) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        save(archive, behaviour);
    }
    return out.str();
}

std::unique_ptr<Behaviour> loadedFrom(const std::string& text) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    std::unique_ptr<Behaviour> loaded;
    load(archive, loaded);
    return loaded;
}

// The field of view is no registered property: the registry, and so the file, never see
// it, while clone (which the scene's copy-on-write relies on) keeps it.
TEST(CustomCameraTest, TheFieldOfViewStaysOutOfTheFileButSurvivesClone) {
    CustomCamera camera;
    camera.id = newId<BehaviourId>();
    camera.field_of_view = newId<DataId>();
    camera.projection_matrix = newId<DataId>();
    camera.textures = newId<BehaviourId>();

    const auto copy = clone(camera);
    const auto& copied = dynamic_cast<const CustomCamera&>(*copy);
    EXPECT_EQ(copied.field_of_view, camera.field_of_view);
    EXPECT_EQ(copied.projection_matrix, camera.projection_matrix);
    EXPECT_EQ(copied.textures, camera.textures);

    const std::string text = savedText(camera);
    EXPECT_EQ(text.find("field_of_view"), std::string::npos) << text;
    EXPECT_EQ(text.find(to_string(camera.field_of_view)), std::string::npos) << text;
    const auto loaded = loadedFrom(text);
    const auto& loadedCamera = dynamic_cast<const CustomCamera&>(*loaded);
    EXPECT_TRUE(loadedCamera.field_of_view.isNull());
    EXPECT_EQ(loadedCamera.projection_matrix, camera.projection_matrix);
    EXPECT_EQ(loadedCamera.textures, camera.textures);

    std::vector<std::string> names;
    for (const auto& property : rttr::type::get<CustomCamera>().get_properties()) {
        names.push_back(property.get_name().to_string());
    }
    const std::vector<std::string> registered{"aspect_ratio_height", "aspect_ratio_width", "global_matrix",
                                              "projection_matrix",   "show_images",        "textures"};
    EXPECT_EQ(names, registered);
}

TEST(TriangleFrameTest, DegeneratePointsGiveNoFrame) {
    const Eigen::Vector3f origin(1, 2, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Eigen::Vector3f direction, additional;
    };
    const Case cases[] = {
        {"collinear", origin + Eigen::Vector3f(0, 0, 1), origin + Eigen::Vector3f(0, 0, -2)},
        {"direction on main", origin, origin + Eigen::Vector3f(1, 0, 0)},
        {"additional on main", origin + Eigen::Vector3f(0, 0, 1), origin + Eigen::Vector3f(0, 0, 1e-7f)},
        {"not finite", Eigen::Vector3f(nan, 0, 0), origin + Eigen::Vector3f(1, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(frameFromPoints(origin, c.direction, c.additional).has_value()) << c.what;
    }
}

TEST(TriangleFrameTest, ZPointsToDirectionAndTheAdditionalPointLiesOnPlusX) {
    const Eigen::Vector3f main(1, 2, 3);
    const auto frame = frameFromPoints(main, main + Eigen::Vector3f(0, 2, 0), main + Eigen::Vector3f(3, 1, 0));
    ASSERT_TRUE(frame.has_value());
    const Eigen::Matrix3f axes = frame->rotation.toRotationMatrix();
    EXPECT_TRUE(axes.col(2).isApprox(Eigen::Vector3f(0, 1, 0), 1e-6f));
    EXPECT_TRUE(axes.col(0).isApprox(Eigen::Vector3f(1, 0, 0), 1e-6f));
    EXPECT_TRUE(axes.col(1).isApprox(Eigen::Vector3f(0, 0, -1), 1e-6f));
    EXPECT_TRUE(pointOnFrame(*frame, Eigen::Vector3f(0, 0, 2)).isApprox(main + Eigen::Vector3f(0, 2, 0), 1e-6f));
}

TEST(TriangleFrameTest, AxesAgreeWithNumpy) {
    const Eigen::Vector3f m(0.3f, -1.2f, 2.0f), d(1.7f, 0.4f, -0.5f), a(-0.8f, 2.2f, 1.1f);
    const auto frame = frameFromPoints(m, d, a);
    ASSERT_TRUE(frame.has_value());
    std::ostringstream script;
    script << "import numpy as n\n"
           << "m=n.array([" << m.x() << "," << m.y() << "," << m.z() << "])\n"
           << "d=n.array([" << d.x() << "," << d.y() << "," << d.z() << "])-m\n"
           << "a=n.array([" << a.x() << "," << a.y() << "," << a.z() << "])-m\n"
           << "z=d/n.linalg.norm(d);y=n.cross(z,a);y/=n.linalg.norm(y);x=n.cross(y,z)\n"
           << "print(' '.join('%.9f'%v for v in n.column_stack([x,y,z]).flatten()))\n";
    const std::string command = std::string(VK_PYTHON) + " -c \"" + script.str() + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    Eigen::Matrix3f expected;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) ASSERT_EQ(fscanf(pipe, "%f", &expected(r, c)), 1);
    }
    pclose(pipe);
    EXPECT_TRUE(frame->rotation.toRotationMatrix().isApprox(expected, 1e-5f)) << expected;
}

TEST(TriangleFrameTest, ShapePointsFollowTheLengths) {
    const Eigen::Vector3f main(0, 0, 0);
    const auto points = frameShapePoints(main, Eigen::Vector3f(0, 0, 5), Eigen::Vector3f(3, 0, 1), 2.0f, 1.5f, 0.5f);
    EXPECT_TRUE(points.direction.isApprox(Eigen::Vector3f(0, 0, 2)));
    EXPECT_TRUE(points.additional.isApprox(Eigen::Vector3f(1.5f, 0, 0.5f)));
    // A direction point on the main point falls back to +X; an additional point on
    // the axis loses its sideways term.
    const auto fallback = frameShapePoints(main, main, Eigen::Vector3f(4, 0, 0), 2.0f, 1.5f, 0.5f);
    EXPECT_TRUE(fallback.direction.isApprox(Eigen::Vector3f(2, 0, 0)));
    EXPECT_TRUE(fallback.additional.isApprox(Eigen::Vector3f(0.5f, 0, 0)));
}

TEST(SkinnedMeshTest, PositionsAreBlendedByTheirWeights) {
    namespace geometry = common::geometry;
    geometry::Vector4fList positions{Eigen::Vector4f(1, 0, 0, 1), Eigen::Vector4f(0, 1, 0, 1)};
    std::vector<std::vector<geometry::VertexWeight>> weights{{{0, 1.0f}}, {{0, 0.5f}, {1, 0.5f}}};
    Eigen::Affine3f moved(Eigen::Translation3f(0, 0, 2));
    Eigen::Affine3f turned(Eigen::AngleAxisf(float(M_PI / 2), Eigen::Vector3f::UnitZ()));
    geometry::Matrix4fList joints{moved.matrix(), turned.matrix()};
    geometry::Matrix4fList inverseBinds{Eigen::Matrix4f::Identity(), Eigen::Matrix4f::Identity()};
    Eigen::Affine3f bindShape(Eigen::Translation3f(1, 0, 0));

    const auto posed =
        domain::scene::assets::skinned_mesh_calc::calc(positions, weights, inverseBinds, bindShape.matrix(), joints);
    ASSERT_EQ(posed.size(), 2u);
    EXPECT_TRUE(posed[0].isApprox(Eigen::Vector3f(2, 0, 2)));
    // Half of (1, 1, 2) and half of the turned (1, 1, 0) = (-1, 1, 0).
    EXPECT_TRUE(posed[1].isApprox(Eigen::Vector3f(0, 1, 1)));
}

TEST(SkinnedMeshTest, MismatchedCountsAreRefused) {
    namespace calc = domain::scene::assets::skinned_mesh_calc;
    namespace geometry = common::geometry;
    geometry::Vector4fList positions{Eigen::Vector4f(1, 0, 0, 1)};
    geometry::Matrix4fList one{Eigen::Matrix4f::Identity()};
    try {
        calc::calc(positions, {}, one, Eigen::Matrix4f::Identity(), one);
        FAIL();
    } catch (const common::ZvkException& e) {
        EXPECT_STREQ(e.what(), "skinned_mesh_calc: different weights and positions count");
    }
    try {
        calc::calc(positions, {{}}, one, Eigen::Matrix4f::Identity(), {});
        FAIL();
    } catch (const common::ZvkException& e) {
        EXPECT_STREQ(e.what(), "skinned_mesh_calc: different jointMatrices and inverseBindMatrices count");
    }
    EXPECT_THROW(calc::calc(positions, {{{3, 1.0f}}}, one, Eigen::Matrix4f::Identity(), one), common::ZvkException);
}

}  // namespace

namespace {

// Members declared apart from their registration order, in declaration order.
template <typename X, typename... Members>
std::vector<std::ptrdiff_t> offsets(const X& object, Members X::*... members) {
    const auto* base = reinterpret_cast<const char*>(&object);
    return {(reinterpret_cast<const char*>(&(object.*members)) - base)...};
}

bool ascending(const std::vector<std::ptrdiff_t>& values) {
    return std::is_sorted(values.begin(), values.end()) &&
           std::adjacent_find(values.begin(), values.end()) == values.end();
}

TEST(DeclarationOrderTest, MembersFollowTheirDeclaredOrder) {
    using namespace domain::scene::model::behaviour;
    const CustomTransformData transform;
    EXPECT_TRUE(ascending(offsets(transform, &CustomTransformData::local_data, &CustomTransformData::global_data,
                                  &CustomTransformData::global_position, &CustomTransformData::global_rotation,
                                  &CustomTransformData::global_quaternion, &CustomTransformData::global_direction,
                                  &CustomTransformData::local_position)));
    const Material material;
    EXPECT_TRUE(ascending(offsets(material, &Material::base_color_map, &Material::normal_map)));
    const TechnicalLinks links;
    EXPECT_TRUE(ascending(offsets(
        links, &TechnicalLinks::joint, &TechnicalLinks::main_direction_joint, &TechnicalLinks::inner,
        &TechnicalLinks::box, &TechnicalLinks::rigid_body, &TechnicalLinks::direction_point,
        &TechnicalLinks::additional_point, &TechnicalLinks::user_additional_point, &TechnicalLinks::additional_joint,
        &TechnicalLinks::end_finger, &TechnicalLinks::manual_points, &TechnicalLinks::additional_boxes,
        &TechnicalLinks::additional_parent, &TechnicalLinks::custom_point_rotation)));
    const PhysicsSettings physics;
    EXPECT_TRUE(ascending(offsets(physics, &PhysicsSettings::rigidbody_rotation, &PhysicsSettings::rigidbody_object)));
    const CustomCamera camera;
    EXPECT_TRUE(ascending(offsets(camera, &CustomCamera::field_of_view, &CustomCamera::aspect_ratio_height)));
}

}  // namespace

namespace {

// Bytes that are not a DNA are refused; the asset keeps them (a save writes them back) and
// builds nothing from them.
TEST(AssetsTest, DnaBytesThatAreNotADnaAreRefusedAndKept) {
    domain::scene::assets::DnaAsset dna;
    const std::vector<std::byte> bytes{std::byte{0x44}, std::byte{0x4e}, std::byte{0x41}, std::byte{0x00},
                                       std::byte{0xff}};
    EXPECT_THROW(
        {
            try {
                dna.setDna(bytes);
            } catch (const std::exception& e) {
                EXPECT_STREQ(e.what(), "Failed to read the DNA file");
                throw;
            }
        },
        std::exception);
    EXPECT_TRUE(std::equal(dna.getDna().begin(), dna.getDna().end(), bytes.begin(), bytes.end()));
    EXPECT_TRUE(dna.guiControlNames().empty());
    EXPECT_EQ(dna.getRigLogic(), nullptr);
}

TEST(AssetsTest, AssetClassesAreRegisteredUnderTheirNames) {
    for (const char* name : {"Mesh", "MeshDependency", "MeshBlendshape", "Texture", "MaterialsLink", "DnaAsset"}) {
        const auto type = rttr::type::get_by_name(name);
        EXPECT_TRUE(type.is_valid()) << name;
        EXPECT_FALSE(type.is_derived_from<domain::scene::model::Behaviour>()) << name;
    }
}

}  // namespace
