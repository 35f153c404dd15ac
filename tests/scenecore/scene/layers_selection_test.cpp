#include <map>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/scene_signals.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

using namespace scene_test;
namespace layers = domain::scene::layers;
using layers::index::FramesIndices;
using layers::index::IndicesContainer;
using Expected = std::map<Guid, std::vector<std::uint64_t>>;

// In display order: root, folder F (layers l1, l2), layer l3.
class LayerSelectionTest : public ::testing::Test {
protected:
    LayerSelectionTest() {
        scene.inSession("Tree", [&](Session& s) {
            layers::Editor editor(s.takeLayers(true));
            editor.clear();
            root = editor.createFolder("root", Guid(), false);
            f = editor.createFolder("F", root, false);
            l1 = editor.createLayer("l1", f);
            l2 = editor.createLayer("l2", f);
            l3 = editor.createLayer("l3", root);
        });
        scene.getCommandManager().fullClear();
    }

    layers::Selector& selector() { return scene.getLayersSelector(); }
    void uncheckable(std::initializer_list<Guid> folders) {
        for (const Guid& id : folders) selector().setUncheckableFolderId(id, true);
    }
    Expected selection() const {
        Expected result;
        for (const auto& [id, frames] : scene.getLayersSelector().selection().items()) {
            result[id] = frames.frames();
        }
        return result;
    }
    // Runs the changer's full replacement in a session; its answer.
    bool select(IndicesContainer cells) {
        bool changed = false;
        EXPECT_TRUE(scene.inSession(
            "Select", [&](Session& s) { changed = s.takeLayersSelector().setFullSelectionByParts(std::move(cells)); }));
        return changed;
    }

    Scene scene;
    Guid root, f, l1, l2, l3;
};

TEST_F(LayerSelectionTest, CompletionWithAndWithoutUncheckableFolders) {
    struct Case {
        const char* what;
        std::vector<Guid> uncheckable;
        IndicesContainer cells;
        Expected expected;
    };
    std::vector<Case> cases;
    cases.push_back({"every folder uncheckable, a folder selected",
                     {root, f},
                     IndicesContainer({f}, 3, 5),
                     {{f, {3, 4, 5}}, {l1, {3, 4, 5}}, {l2, {3, 4, 5}}}});
    cases.push_back({"root and folder uncheckable, one layer", {root, f}, IndicesContainer({l1}, 1, 1), {{l1, {1}}}});
    {
        IndicesContainer both({l1}, 1, 1);
        both.addItem({l2, FramesIndices{2}});
        cases.push_back({"root and folder uncheckable, both layers",
                         {root, f},
                         std::move(both),
                         {{f, {1, 2}}, {l1, {1}}, {l2, {2}}}});
    }
    cases.push_back(
        {"folder checkable, root uncheckable", {root}, IndicesContainer({l1}, 2, 2), {{f, {2}}, {l1, {2}}, {l2, {2}}}});
    cases.push_back({"everything checkable: the whole tree",
                     {},
                     IndicesContainer({l3}, 4, 4),
                     {{root, {4}}, {f, {4}}, {l1, {4}}, {l2, {4}}, {l3, {4}}}});
    {
        IndicesContainer withEmpty({l3}, 1, 1);
        withEmpty.addItem({l1, FramesIndices{}});
        cases.push_back({"an item without frames", {root, f}, std::move(withEmpty), {{l3, {1}}}});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Guid& id : {root, f}) selector().setUncheckableFolderId(id, false);
        for (const Guid& id : c.uncheckable) selector().setUncheckableFolderId(id, true);
        select(std::move(c.cells));
        EXPECT_EQ(selection(), c.expected);
    }
}

TEST_F(LayerSelectionTest, AnEqualSelectionAnswersFalse) {
    uncheckable({root, f});
    EXPECT_TRUE(select(IndicesContainer({l1}, 1, 2)));
    const auto commands = scene.getCommandManager().getExecutedCommands().size();
    EXPECT_FALSE(select(IndicesContainer({l1}, 1, 2)));
    EXPECT_EQ(scene.getCommandManager().getExecutedCommands().size(), commands);
    EXPECT_EQ(selection(), (Expected{{l1, {1, 2}}}));
}

TEST_F(LayerSelectionTest, RefreshSelectsTheDefaultLayerOnceEverySelectedItemIsGone) {
    uncheckable({root, f});
    select(IndicesContainer({l3}, 5, 6));
    ASSERT_TRUE(scene.inSession("Delete", [&](Session& s) { layers::Editor(s.takeLayers(true)).deleteLayer(l3); }));
    EXPECT_EQ(selection(), (Expected{{l1, {0}}}));
}

TEST_F(LayerSelectionTest, TopLayerAndIncludedLayers) {
    EXPECT_EQ(selector().topLayerId(), l1);
    uncheckable({root, f});
    IndicesContainer cells({l2}, 1, 1);
    cells.addItem({l3, FramesIndices{4}});
    select(std::move(cells));
    EXPECT_EQ(selector().topLayerId(), l2);
    EXPECT_EQ(selector().allIncludedLayerIndices(false).items(),
              (IndicesContainer({l2, l3}, FramesIndices{1, 4}).items()));
    EXPECT_TRUE(selector().isSelected(l3));
    EXPECT_FALSE(selector().isSelected(f));
}

TEST_F(LayerSelectionTest, SessionsUndoRedoAndCancelRestoreTheSelection) {
    uncheckable({root, f});
    selector().setFullSelectionByParts({l1}, 2, 3);
    const Expected first{{l1, {2, 3}}};
    EXPECT_EQ(selection(), first);
    selector().setFullSelectionByParts({l3}, 7, 7);
    const Expected second{{l3, {7}}};
    EXPECT_EQ(selection(), second);
    auto& manager = scene.getCommandManager();
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(selection(), first);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(selection(), second);
    EXPECT_THROW(scene.inSession("Cancelled",
                                 [&](Session& s) {
                                     s.takeLayersSelector().setFullSelectionByParts({l2}, 0, 1);
                                     throw std::runtime_error("cancel");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(selection(), second);
    // A first frame after the last fails in the session, which is cancelled.
    const auto commands = manager.getExecutedCommands().size();
    EXPECT_THROW(selector().setFullSelectionByParts({l2}, 5, 1), layers::Exception);
    EXPECT_EQ(selection(), second);
    EXPECT_EQ(manager.getExecutedCommands().size(), commands);
    selector().selectDefault();
    EXPECT_EQ(selection(), (Expected{{l1, {0}}}));
}

TEST_F(LayerSelectionTest, UncheckableMarksRefreshAndAnnounceTheSelection) {
    uncheckable({root});
    select(IndicesContainer({l1}, 2, 2));
    int events = 0;
    auto connection = scene.connect<domain::scene::events::Modify_scene>(
        "test", [&](const domain::scene::events::Modify_scene& e) { events += e.layers_selection_changed ? 1 : 0; });
    uncheckable({f});
    EXPECT_EQ(events, 0);  // the selection stays complete
    selector().setUncheckableFolderId(root, false);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(selection().size(), 5u);
    EXPECT_THROW(selector().setUncheckableFolderId(l1, true), layers::Exception);
    EXPECT_EQ(selector().uncheckableFolderIds().count(l1), 0u);
}

}  // namespace
