#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/zvk_exception.h"
#include "domain/scene/kv7_loader.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "scenecore/support/kv7_world.h"
#include "scenecore/support/scene_state.h"
#include "support/run_command.h"

namespace {

using scene_test::Kv7World;
using Spec = Kv7World::JointSpec;
namespace kv7 = domain::scene::kv7_loader;
namespace fs = std::filesystem;
namespace bh = domain::scene::model::behaviour;

const fs::path kData = fs::path(VK_SOURCE_DIR) / "tests/scenecore/kv7_loader/data";

std::string fixture(const std::string& name) {
    std::ifstream in(kData / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every fixture is what xmllint says it is: well-formed, except the one with two roots that
// RapidXml reads and XML forbids.
TEST(Kv7BonesIdTest, FixturesAreCheckedByXmllint) {
    for (const auto& entry : fs::directory_iterator(kData)) {
        SCOPED_TRACE(entry.path().filename().string());
        const bool twoRoots = entry.path().filename() == "model_object_second.xml";
        const auto run = vk_test::runCommand("xmllint --noout " + entry.path().string() + " 2>/dev/null");
        EXPECT_EQ(run.status == 0, !twoRoots);
    }
}

TEST(Kv7BonesIdTest, ReadsNamesAndIdsAsTheFileSays) {
    const std::map<std::string, std::map<std::string, int>> cases = {
        {"bones_data.xml", {{"Hips", 12}, {"Spine", -4}, {"b:c", 12}}},
        {"model_object.xml", {{"Hips", 8}}},
        {"model_object_second.xml", {{"Hips", 2}}},
        {"empty_bones.xml", {}},
    };
    for (const auto& [name, ids] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kv7::readBonesId(fixture(name)), ids);
    }
}

TEST(Kv7BonesIdTest, MalformedFilesGiveTheirErrors) {
    const std::map<std::string, std::string> cases = {
        {"no_bones.xml", "Bones node not found!"},
        {"other_root.xml", "No root node was found. Valid root nodes: BonesData, ModelObject"},
        {"bone_without_name.xml", "Bones have wrong attributes"},
        {"bone_without_id.xml", "Bone with name Hips doesn't have an attribute ID"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        try {
            kv7::readBonesId(fixture(name));
            ADD_FAILURE() << "read";
        } catch (const common::ZvkException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    EXPECT_THROW(kv7::readBonesId(fixture("id_not_a_number.xml")), std::invalid_argument);
    EXPECT_THROW(kv7::readBonesId(fixture("id_too_large.xml")), std::out_of_range);
    try {
        kv7::readBonesId("<BonesData><Bones>");
        ADD_FAILURE() << "read";
    } catch (const common::ZvkException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("XML parse error: ", 0), 0u) << e.what();
    }
}

// Documents Python's xml.etree writes: nested elements depth levels deep around a BonesData.
std::string nested(int depth) {
    const auto file = fs::temp_directory_path() / fmt::format("vk_kv7_nested_{}_{}.xml", ::getpid(), depth);
    const std::string script = fmt::format(
        "import sys, xml.etree.ElementTree as E\n"
        "root = E.Element('BonesData'); bones = E.SubElement(root, 'Bones')\n"
        "E.SubElement(bones, 'Bone', Name='Hips', ID='5')\n"
        "node = E.SubElement(bones, 'Deep')\n"
        "for i in range({}): node = E.SubElement(node, 'Deep', level=str(i))\n"
        "E.ElementTree(root).write(sys.argv[1], encoding='utf-8', xml_declaration=True)\n",
        depth - 3);
    const auto scriptFile = file.string() + ".py";
    std::ofstream(scriptFile) << script;
    const auto run = vk_test::runCommand(std::string(VK_PYTHON) + " " + scriptFile + " " + file.string());
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(file);
    std::string text(std::istreambuf_iterator<char>(in), {});
    fs::remove(file);
    fs::remove(scriptFile);
    return text;
}

// RapidXml recursed once per level with no bound.
TEST(Kv7BonesIdTest, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
    EXPECT_EQ(kv7::readBonesId(nested(kv7::kMaxXmlDepth)), (std::map<std::string, int>{{"Hips", 5}}));
    try {
        kv7::readBonesId(nested(kv7::kMaxXmlDepth + 1));
        ADD_FAILURE() << "read";
    } catch (const common::ZvkException& e) {
        EXPECT_EQ(std::string(e.what()), "XML parse error: elements nested deeper than 64");
    }
    // Deep enough to exhaust the stack of a recursive parser.
    std::string deep = "<BonesData><Bones>";
    for (int i = 0; i < 200000; ++i) deep += "<a x='>' y=\"/>\">";
    EXPECT_THROW(kv7::readBonesId(deep), common::ZvkException);
    // Self-closing, commented and quoted markup does not count as nesting.
    std::string flat = "<BonesData><!-- <a><b><c> --><Bones>";
    for (int i = 0; i < 500; ++i) flat += fmt::format("<Bone Name=\"n{}\" ID='{}' note=\"<x>\"/>", i, i);
    flat += "<![CDATA[<a><b>]]></Bones></BonesData>";
    EXPECT_EQ(kv7::readBonesId(flat).size(), 500u);
}

std::vector<Spec> bonesRig() {
    std::vector<Spec> specs{Spec{"chr01:Hips", 3, false, false}, Spec{"Spine", {}}, Spec{"a:b:c", {}}, Spec{"Tail", {}},
                            Spec{"Spine2", 40}};
    specs.back().marker = false;
    return specs;
}

TEST(Kv7BonesIdTest, JointsTakeTheIdsOfTheirBones) {
    Kv7World w(bonesRig(), 2);
    std::istringstream in(
        "<BonesData><Bones><Bone Name='Hips' ID='7'/><Bone Name='Spine' ID='8'/><Bone Name='b:c' ID='9'/>"
        "<Bone Name='Spine2' ID='1'/></Bones></BonesData>");
    const auto before = scene_test::SceneState::capture(w.scene);
    kv7::loadBonesId(in, w.scene);
    const auto& topology = w.scene.getTopology();
    const auto kv7Of = [&](std::size_t j) {
        return domain::scene::model::access::findBehaviour<bh::Kv7Joint>(w.joints.at(j).object, topology);
    };
    const auto get = [&](const auto& ref) {
        return domain::scene::model::access::data_value_typed::get(
            ref, topology, domain::scene::model::Data_value_view(w.scene.getStatics()),
            domain::scene::model::Data_value_view(w.scene.get_animation().at(0)));
    };
    // The existing joint keeps its flags and only changes its index.
    ASSERT_NE(kv7Of(0), nullptr);
    EXPECT_EQ(kv7Of(0)->id, *w.joints[0].kv7);
    EXPECT_EQ(get(kv7Of(0)->index), 7);
    EXPECT_FALSE(get(kv7Of(0)->imported));
    // New joints are marked for import and export.
    for (const auto& [j, index] : std::vector<std::pair<std::size_t, int>>{{1, 8}, {2, 9}}) {
        ASSERT_NE(kv7Of(j), nullptr) << j;
        EXPECT_EQ(get(kv7Of(j)->index), index);
        EXPECT_TRUE(get(kv7Of(j)->imported));
        EXPECT_TRUE(get(kv7Of(j)->exported));
    }
    EXPECT_EQ(kv7Of(3), nullptr);
    // An object with a Kv7Joint but no Joint is not looked at.
    EXPECT_EQ(get(kv7Of(4)->index), 40);
    EXPECT_EQ(w.scene.getCommandManager().getExecutedCommands().size(), 1u);
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    auto undone = scene_test::SceneState::capture(w.scene);
    undone.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
    EXPECT_PRED_FORMAT2(scene_test::sameState, before, undone);
}

TEST(Kv7BonesIdTest, ReadingErrorsLeaveTheSceneUnchanged) {
    Kv7World w(bonesRig(), 2);
    const auto before = scene_test::SceneState::capture(w.scene);
    for (const auto* name : {"no_bones.xml", "other_root.xml", "bone_without_id.xml", "id_not_a_number.xml"}) {
        std::istringstream in(fixture(name));
        EXPECT_ANY_THROW(kv7::loadBonesId(in, w.scene)) << name;
        EXPECT_PRED_FORMAT2(scene_test::sameState, before, scene_test::SceneState::capture(w.scene));
    }
}

}  // namespace
