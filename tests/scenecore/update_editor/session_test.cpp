#include "domain/scene/session/session.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/update_editor/update_editor_scene_provider.h"
#include "domain/scene/update_editor/update_model_editor.h"
#include "editor_world.h"
#include "scenecore/support/scene_state.h"

namespace update_editor_test {
namespace {

using domain::scene::Scene;
using domain::scene::session::Session;
namespace layers = domain::scene::layers;

// A scene with one layer keyed at frames 0 and 5, edited only through the update editor.
struct EditorSession : testing::Test {
    EditorSession() {
        scene.inSession("Setup", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            // The tree built here replaces the default tree of a new scene.
            layers::Editor(tree).clear();
            tree.root_id = Guid::generateGuid();
            layers::Folder root;
            root.header.id = tree.root_id;
            layerId = Guid::generateGuid();
            root.insertChild(layerId, std::nullopt);
            tree.folders.emplace(tree.root_id, std::move(root));
            layers::Layer layer;
            layer.header.id = layerId;
            layer.header.parent = tree.root_id;
            layer.header.name = "Layer";
            layer.sections[0];
            layer.sections[5];
            layer.sections[9];
            tree.layers.insert(std::move(layer));
        });
        scene.getCommandManager().fullClear();
    }

    // Runs edit with the three editors built on the stack, in their order.
    template <class F>
    bool edit(const std::string& name, F&& f) {
        return scene.inSession(name, [&](Session& s) {
            UpdateEditorSceneProvider provider(s);
            UpdateEditor editor(provider);
            UpdateModelEditor modelEditor(editor);
            f(editor, modelEditor);
        });
    }

    Scene scene;
    Guid layerId;
};

TEST_F(EditorSession, RigBuiltThroughTheEditorUndoesAndRedoesExactly) {
    const auto before = scene_test::SceneState::capture(scene);
    ASSERT_TRUE(edit("Build rig", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto hero = editor.root()->createObject("Hero");
        hero->addInput("drive");
        auto rig = hero->rootGroup();
        auto leg = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Leg"));
        auto in = leg->addInput("in");
        auto out = leg->addOutput("out");
        auto copy = leg->createRegularFunction("copy", "CopyFloat");
        auto a = rig->createRegularData("a", 1.5f, Data::Mode::Animation);
        auto b = rig->createRegularData("b", 0.0f, Data::Mode::Animation);
        auto flag = rig->createSettingData("flag", true, Setting::Mode::Animation);
        auto invert = rig->createSettingFunction("invert", "Not");
        rig->constantDatas()->addData("half", 0.5f);
        a->output()->connect(in);
        in->otherSide()->connect(copy->input("in"));
        copy->output("result")->connect(out->otherSide());
        out->connect(b->input());
        flag->output()->connect(invert->input("in"));
        auto switchIn = leg->addInput("switch");
        invert->output("out")->connect(switchIn);
        switchIn->otherSide()->connect(copy->activity());
        flag->setValue(false, 5);
        a->setPosition(3, 4);
        leg->setPosition(1, 2);
    }));
    const auto after = scene_test::SceneState::capture(scene);
    ASSERT_NE(before, after);
    auto& manager = scene.getCommandManager();
    auto undone = before;
    undone.set(scene_test::kUndoneCommandsKey, "1");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(scene_test::difference(undone, scene_test::SceneState::capture(scene)), "");
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(scene_test::difference(after, scene_test::SceneState::capture(scene)), "");
    }
}

TEST_F(EditorSession, BoolSettingThroughNotSwitchesAFunctionBetweenKeys) {
    hu::HyperedgeId copyId;
    hu::SettingFunctionId invertId;
    ASSERT_TRUE(edit("Build rig", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto rig = editor.root()->createObject("Hero")->rootGroup();
        auto copy = rig->createRegularFunction("copy", "CopyFloat");
        auto a = rig->createRegularData("a", 1.5f, Data::Mode::Animation);
        auto b = rig->createRegularData("b", 0.0f, Data::Mode::Animation);
        auto flag = rig->createSettingData("flag", true, Setting::Mode::Animation);
        auto invert = rig->createSettingFunction("invert", "Not");
        a->output()->connect(copy->input("in"));
        copy->output("result")->connect(b->input());
        flag->output()->connect(invert->input("in"));
        invert->output("out")->connect(copy->activity());
        flag->setValue(false, 5);
        // Read by nothing but the refill of the setting values.
        rig->createSettingData("spare", true, Setting::Mode::Static);
        copyId = copy->funcId();
        invertId = invert->funcId();
    }));
    ASSERT_TRUE(edit("Look", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto copy = std::dynamic_pointer_cast<RegularFunction>(editor.getNodeById(copyId));
        auto invert = std::dynamic_pointer_cast<SettingFunction>(editor.getNodeById(invertId));
        auto out = invert->results().front();
        // Before any recalculation nothing is active and no output is true.
        EXPECT_FALSE(copy->isActive());
        EXPECT_FALSE(out->isOutTrue());
        for (auto& d : std::dynamic_pointer_cast<UpdateGroup>(copy->parentGroup())->regularDatas()) d->setActual(true);
        editor.activeNodes().recalcActives(0, false, false);
        EXPECT_FALSE(copy->isActive());
        EXPECT_FALSE(out->isOutTrue());
        editor.activeNodes().recalcActives(5, false, false);
        EXPECT_TRUE(copy->isActive());
        EXPECT_TRUE(out->isOutTrue());
        // A recalculation that fails keeps the previous answers whole.
        editor.update().modify(copyId, [](hu::RegularFunction& f) { f.function_name = "NoSuchType"; });
        EXPECT_ANY_THROW(editor.activeNodes().recalcActives(0, false, false));
        EXPECT_TRUE(copy->isActive());
        EXPECT_TRUE(out->isOutTrue());
        editor.update().modify(copyId, [](hu::RegularFunction& f) { f.function_name = "CopyFloat"; });
        // So does one that fails while reading the setting values back, after the selection.
        const auto spare = editor.settings().back();
        editor.settings().pop_back();
        EXPECT_THROW(editor.activeNodes().recalcActives(0, false, false), std::out_of_range);
        editor.settings().push_back(spare);
        EXPECT_TRUE(copy->isActive());
        EXPECT_TRUE(out->isOutTrue());
        // Answers describe the last recalculation only.
        copy->activity()->disconnect();
        EXPECT_TRUE(copy->isActive());
    }));
}

// A function that writes only Temporary data lies in the temporary graph; the Not of an
// animated bool setting still switches it between the keys, wired directly or through a
// group's input pin.
TEST_F(EditorSession, TemporaryWriterThroughNotIsActiveWhereTheBoolIsFalse) {
    for (const bool throughPin : {false, true}) {
        SCOPED_TRACE(throughPin ? "through a group pin" : "direct");
        hu::HyperedgeId copyId;
        ASSERT_TRUE(edit("Build rig", [&](UpdateEditor& editor, UpdateModelEditor&) {
            auto rig = editor.root()->createObject(throughPin ? "Pinned" : "Direct")->rootGroup();
            auto inner = throughPin ? std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Inner")) : rig;
            auto copy = inner->createRegularFunction("copy", "CopyFloat");
            auto a = inner->createRegularData("a", 1.5f, Data::Mode::Animation);
            auto shown = inner->createRegularData("shown", 0.0f, Data::Mode::Temporary);
            auto flag = rig->createSettingData("flag", true, Setting::Mode::Animation);
            auto invert = rig->createSettingFunction("invert", "Not");
            a->output()->connect(copy->input("in"));
            copy->output("result")->connect(shown->input());
            flag->output()->connect(invert->input("in"));
            if (throughPin) {
                auto pin = inner->addInput("switch");
                invert->output("out")->connect(pin);
                pin->otherSide()->connect(copy->activity());
            } else {
                invert->output("out")->connect(copy->activity());
            }
            flag->setValue(false, 5);
            copyId = copy->funcId();
        }));
        const auto& temporary = scene.getUpdate().temporary_ids;
        ASSERT_NE(std::find(temporary.begin(), temporary.end(), copyId), temporary.end());
        ASSERT_TRUE(edit("Look", [&](UpdateEditor& editor, UpdateModelEditor&) {
            auto copy = std::dynamic_pointer_cast<RegularFunction>(editor.getNodeById(copyId));
            for (const auto& [frame, active] : {std::pair{0u, false}, std::pair{5u, true}, std::pair{9u, false}}) {
                editor.activeNodes().recalcActives(frame, false, false);
                EXPECT_EQ(copy->isActive(), active) << "frame " << frame;
            }
        }));
    }
}

TEST_F(EditorSession, DeletingAnObjectNodeDeletesTheObjectFromTheModel) {
    hu::ObjectId heroId;
    ASSERT_TRUE(edit("Add", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto hero = editor.root()->createObject("Hero");
        hero->rootGroup()->createRegularData("a", 1.0f, Data::Mode::Animation);
        heroId = hero->objectId();
    }));
    const auto withHero = scene_test::SceneState::capture(scene);
    ASSERT_TRUE(edit("Delete", [&](UpdateEditor& editor, UpdateModelEditor&) {
        editor.root()->deleteNode(editor.getNodeById(heroId));
    }));
    EXPECT_EQ(scene.getTopology().objects().size(), 0u);
    EXPECT_EQ(scene.getTopology().data().size(), 0u);
    ASSERT_TRUE(scene.getCommandManager().undo());
    auto expected = withHero;
    expected.set(scene_test::kUndoneCommandsKey, "1");
    EXPECT_EQ(scene_test::difference(expected, scene_test::SceneState::capture(scene)), "");
}

TEST_F(EditorSession, GroupingAndUngroupingUndoAndRedoToTheExactScene) {
    hu::GroupId rigId;
    ASSERT_TRUE(edit("Build rig", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto rig = editor.root()->createObject("Hero")->rootGroup();
        rig->constantDatas()->addData("half", 0.5f);
        auto a = rig->createRegularData("a", 1.5f, Data::Mode::Animation);
        auto b = rig->createRegularData("b", 0.0f, Data::Mode::Animation);
        auto first = rig->createRegularFunction("first", "CopyFloat");
        auto second = rig->createRegularFunction("second", "SumFloatBinary");
        a->output()->connect(first->input("in"));
        auto m = rig->createRegularData("m", 0.0f, Data::Mode::Animation);
        first->output("result")->connect(m->input());
        m->output()->connect(second->input("first"));
        rig->constantDatas()->output("half")->connect(second->input("second"));
        second->output("result")->connect(b->input());
        first->setPosition(1, 2);
        rigId = rig->groupId();
    }));
    auto& manager = scene.getCommandManager();
    manager.fullClear();
    const auto built = scene_test::SceneState::capture(scene);
    hu::GroupId madeId;
    ASSERT_TRUE(edit("Group", [&](UpdateEditor& editor, UpdateModelEditor&) {
        auto rig = std::dynamic_pointer_cast<UpdateGroup>(editor.getNodeById(rigId));
        Group::Nodes chosen{rig->node("first"), rig->node("m"), rig->node("second"), rig->constantDatas()};
        madeId = rig->group(chosen, "made")->groupId();
    }));
    const auto grouped = scene_test::SceneState::capture(scene);
    ASSERT_TRUE(edit("Ungroup", [&](UpdateEditor& editor, UpdateModelEditor&) {
        editor.ungroup(NodeFactory(&editor).create(madeId));
    }));
    const auto ungrouped = scene_test::SceneState::capture(scene);
    ASSERT_NE(built, grouped);
    const auto withUndone = [](scene_test::SceneState state, int undone) {
        state.set(scene_test::kUndoneCommandsKey, std::to_string(undone));
        return state;
    };
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(scene_test::difference(withUndone(grouped, 1), scene_test::SceneState::capture(scene)), "");
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(scene_test::difference(withUndone(built, 2), scene_test::SceneState::capture(scene)), "");
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(scene_test::difference(withUndone(grouped, 1), scene_test::SceneState::capture(scene)), "");
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(scene_test::difference(ungrouped, scene_test::SceneState::capture(scene)), "");
    }
    // A refused ungrouping cancels its session and leaves the scene as it was.
    EXPECT_THROW(
        edit("Ungroup the object's rig",
             [&](UpdateEditor& editor, UpdateModelEditor&) { editor.ungroup(NodeFactory(&editor).create(rigId)); }),
        std::invalid_argument);
    EXPECT_EQ(scene_test::difference(ungrouped, scene_test::SceneState::capture(scene)), "");
}

}  // namespace
}  // namespace update_editor_test
