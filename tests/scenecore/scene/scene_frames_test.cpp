// Frame picking: filters over a scene's layer tree, samplers around the current frame, and
// the frames an edit writes in each edit mode.
#include "domain/scene/scene_frames.h"

#include <functional>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/selector/selection_changer.h"
#include "scenecore/support/scene_fixture.h"

namespace {

using namespace scene_test;
namespace layers = domain::scene::layers;
namespace frames = domain::scene::frames;
namespace filters = frames::filters;
namespace samplers = frames::samplers;
using boost::hana::type_c;
using domain::scene::State;
using layers::index::FramesIndices;
using layers::index::IndicesContainer;
using Type = domain::GeneralInterpolatorType;

std::vector<std::uint64_t> list(const FramesIndices& f) {
    return f.frames();
}

std::vector<std::uint64_t> range(std::uint64_t first, std::uint64_t last) {
    return FramesIndices::fromRange(first, last).frames();
}

TEST(FrameSamplers, PickAroundTheCurrentFrame) {
    const FramesIndices f{0, 5, 10};
    struct Case {
        const char* what;
        std::function<FramesIndices()> sample;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"Previous(12, 3): the frame past the end counts", [&] { return samplers::Previous(f)(12, 3); }, {5, 10}},
        {"Previous(5, 1)", [&] { return samplers::Previous(f)(5, 1); }, {0}},
        {"Previous(11, 2): one past the end is not beyond", [&] { return samplers::Previous(f)(11, 2); }, {5, 10}},
        {"Previous(20, 3): all used up beyond the end", [&] { return samplers::Previous(f)(20, 3); }, {}},
        {"Previous(5, 9): fewer than asked", [&] { return samplers::Previous(f)(5, 9); }, {0}},
        {"Next(5, 1)", [&] { return samplers::Next(f)(5, 1); }, {10}},
        {"Next(5, 0)", [&] { return samplers::Next(f)(5, 0); }, {}},
        {"Next(3, 9): fewer than asked", [&] { return samplers::Next(f)(3, 9); }, {5, 10}},
        {"Neighbours(5, 1, 1)", [&] { return samplers::Neighbours(f)(5, 1, 1); }, {0, 5, 10}},
        {"Neighbours(4, 1, 1)", [&] { return samplers::Neighbours(f)(4, 1, 1); }, {0, 5}},
        {"Neighbours(5, 0, 0)", [&] { return samplers::Neighbours(f)(5, 0, 0); }, {5}},
        {"Neighbours(12, 2, 1): beyond the end", [&] { return samplers::Neighbours(f)(12, 2, 1); }, {10}},
        {"Single(5)", [&] { return samplers::Single(f)(5); }, {5}},
        {"Single(4): not in F", [&] { return samplers::Single(f)(4); }, {}},
        {"Empty", [&] { return samplers::Empty(f)(); }, {}},
        {"All", [&] { return samplers::All(f)(); }, {0, 5, 10}},
        {"Previous on no frames", [] { return samplers::Previous(FramesIndices())(3, 5); }, {}},
        {"Neighbours on no frames at 0", [] { return samplers::Neighbours(FramesIndices())(0, 1, 1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list(c.sample()), c.expected);
    }
}

// The filters' open question: a tree without layers has no last key, and gives no frames.
TEST(FrameFilters, AllAndValuableOfATreeWithoutLayersAreEmpty) {
    const layers::Layers empty;
    const frames::Picker picker(empty);
    // Only the filters without an extra argument are chosen here.
    const auto plain = [](const auto& f) -> FramesIndices {
        if constexpr (std::is_invocable_v<decltype(f)>) {
            return f();
        } else {
            ADD_FAILURE();
            return {};
        }
    };
    EXPECT_TRUE(picker.filter(filters::Variant(type_c<filters::All>), plain).empty());
    EXPECT_TRUE(picker.filter(filters::Variant(type_c<filters::Valuable>), plain).empty());
    EXPECT_TRUE(picker.filter(filters::Variant(type_c<filters::Keys>), plain).empty());
}

// A new scene's tree is the default one: a single layer keyed at frame 0.
TEST(FrameFilters, AllAndValuableOfANewSceneAreItsDefaultKey) {
    Scene scene;
    ASSERT_EQ(scene.get_layers().layers.layerById.size(), 1u);
    EXPECT_EQ(list(frames::getFrames(filters::Variant(type_c<filters::All>), scene)), std::vector<std::uint64_t>{0});
    EXPECT_EQ(list(frames::getFrames(filters::Variant(type_c<filters::Valuable>), scene)),
              std::vector<std::uint64_t>{0});
}

TEST(FrameFilters, ValuableKeepsKeysAndNonStepIntervals) {
    layers::Layers tree;
    layers::Layer layer;
    layer.header.id = Guid::generateGuid();
    layer.sections[0];
    layer.sections[10];
    tree.layers.insert(std::move(layer));
    const auto valuable = [&] { return filters::Valuable(tree)(); };
    EXPECT_EQ(list(valuable()), (std::vector<std::uint64_t>{0, 10}));
    tree.layers.layerById.begin()->second.sections.at(0).interval.interpolation = Type::LINEAR;
    EXPECT_EQ(list(valuable()), range(0, 10));
    // A layer without sections has no last key: the tree's range cannot be read.
    tree.layers.layerById.begin()->second.sections.clear();
    EXPECT_THROW(valuable(), layers::Exception);
}

// Two layers under the root: A (object 0) with STEP keys at 0 and 10, B (object 1) with a
// LINEAR interval from 0 to its STEP key at 4. Eleven frames.
class SceneFramesTest : public ::testing::Test {
protected:
    SceneFramesTest() {
        scene.inSession("Tree", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            layers::Editor editor(tree);
            editor.clear();
            root = editor.createFolder("root", Guid(), false);
            a = editor.createLayer("A", root);
            b = editor.createLayer("B", root);
            tree.layers.at(a).sections[10];
            tree.layers.at(b).sections.at(0).interval.interpolation = Type::LINEAR;
            tree.layers.at(b).sections[4];
            tree.layers.insertObjId(objects[0], a);
            tree.layers.insertObjId(objects[1], b);
        });
        scene.getCommandManager().fullClear();
    }

    FramesIndices filtered(const filters::Variant& filter) { return frames::getFrames(filter, scene); }
    void selectLayerFrames(IndicesContainer cells) {
        ASSERT_TRUE(
            scene.inSession("Cells", [&](Session& s) { s.takeLayersSelector().setSelection(std::move(cells)); }));
    }
    void selectObject(const ObjectId& id) {
        ASSERT_TRUE(scene.inSession("Object", [&](Session& s) { s.takeSelector().apply_selection({id}, id); }));
    }

    Scene scene;
    std::vector<ObjectId> objects = buildScene(scene, 2, 11);
    Guid root, a, b;
};

TEST_F(SceneFramesTest, FiltersReadTheTreeAndTheSelections) {
    EXPECT_EQ(list(filtered(type_c<filters::Keys>)), (std::vector<std::uint64_t>{0, 4, 10}));
    EXPECT_EQ(list(filtered(type_c<filters::Valuable>)), (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 10}));
    EXPECT_EQ(list(filtered(type_c<filters::All>)), range(0, 10));

    // A checkable root would complete the selection to the whole tree.
    scene.getLayersSelector().setUncheckableFolderId(root, true);
    selectLayerFrames(IndicesContainer({b}, 7, 7));
    EXPECT_EQ(list(filtered(type_c<filters::KeysSelection>)), (std::vector<std::uint64_t>{0, 4}));
    selectObject(objects[0]);
    EXPECT_EQ(list(filtered(type_c<filters::KeysObjects>)), (std::vector<std::uint64_t>{0, 10}));
}

TEST_F(SceneFramesTest, SamplersTakeTheCurrentFrameAndNeighbourCounts) {
    scene.setCurrentFrame(5);
    scene.state.intervalEditNeighbours = {1, 1};
    const filters::Variant keys(type_c<filters::Keys>);
    struct Case {
        const char* what;
        samplers::Variant sampler;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"Previous", type_c<samplers::Previous>, {4}},
        {"Next", type_c<samplers::Next>, {10}},
        {"Neighbours", type_c<samplers::Neighbours>, {4, 10}},
        {"Single", type_c<samplers::Single>, {}},
        {"Empty", type_c<samplers::Empty>, {}},
        {"All", type_c<samplers::All>, {0, 4, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(list(frames::getFrames(keys, c.sampler, scene)), c.expected);
    }
    // The current frame is read unclamped.
    scene.setCurrentFrame(13);
    EXPECT_EQ(list(frames::getFrames(samplers::Variant(type_c<samplers::Neighbours>), scene)),
              (std::vector<std::uint64_t>{}));
    scene.state.intervalEditNeighbours = {3, 1};
    EXPECT_EQ(list(frames::getFrames(samplers::Variant(type_c<samplers::Neighbours>), scene)),
              (std::vector<std::uint64_t>{10}));
}

TEST_F(SceneFramesTest, ManipulatableFramesFollowTheEditMode) {
    selectLayerFrames([&] {
        IndicesContainer cells({b}, FramesIndices{2, 7});
        cells.addItem({a, FramesIndices{12}});
        return cells;
    }());
    scene.state.intervalEditNeighbours = {2, 1};
    struct Case {
        const char* what;
        State::Edit mode;
        std::uint64_t current;
        bool clamp;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"current frame, not a key", State::Edit::CurrentFrame, 7, false, {7}},
        {"current frame past the end, unclamped", State::Edit::CurrentFrame, 30, false, {30}},
        {"current frame past the end, clamped", State::Edit::CurrentFrame, 30, true, {10}},
        {"selected frames within the tree", State::Edit::SelectedFrames, 7, false, {2, 7}},
        {"neighbours", State::Edit::Neighbours, 5, false, {3, 4, 5, 6}},
        {"neighbours at the last frame", State::Edit::Neighbours, 10, true, {8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.state.edit = c.mode;
        scene.setCurrentFrame(c.current);
        EXPECT_EQ(list(frames::getManipulatableFrames(scene, c.clamp)), c.expected);
    }
    scene.state.edit = State::Edit::SelectedFrames;
    scene.setCurrentFrame(7);
    EXPECT_EQ(list(frames::getEditFrames(scene)), (std::vector<std::uint64_t>{2, 7}));
    EXPECT_EQ(list(frames::getEditFrames(filters::Variant(type_c<filters::Keys>), scene)),
              (std::vector<std::uint64_t>{}));
    EXPECT_EQ(list(frames::getEditFrames(samplers::Variant(type_c<samplers::Single>), scene)),
              (std::vector<std::uint64_t>{7}));
}

}  // namespace
