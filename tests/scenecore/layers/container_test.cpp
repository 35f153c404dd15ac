#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/exception.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;

TEST(FolderMoves, InsertMoveAndEraseChildren) {
    const Guid a = Guid::generateGuid(), b = Guid::generateGuid(), c = Guid::generateGuid();
    const struct {
        const char* name;
        std::vector<Guid> before;
        std::function<void(Folder&)> change;
        std::vector<Guid> after;
    } cases[] = {
        {"insert at the front", {a, b}, [&](Folder& f) { f.insertChild(c, 0); }, {c, a, b}},
        {"insert in the middle", {a, b}, [&](Folder& f) { f.insertChild(c, 1); }, {a, c, b}},
        {"insert past the end appends", {a, b}, [&](Folder& f) { f.insertChild(c, 5); }, {a, b, c}},
        {"insert at the count appends", {a, b}, [&](Folder& f) { f.insertChild(c, 2); }, {a, b, c}},
        {"insert a present child again", {a, b}, [&](Folder& f) { f.insertChild(a, std::nullopt); }, {a, b}},
        {"insert a present child at the front", {a, b}, [&](Folder& f) { f.insertChild(b, 0); }, {a, b}},
        {"move forward counts places before the move", {a, b, c}, [&](Folder& f) { f.moveChild(a, 2); }, {b, a, c}},
        {"move to the end by the count", {a, b, c}, [&](Folder& f) { f.moveChild(a, 3); }, {b, c, a}},
        {"move back to the front", {a, b, c}, [&](Folder& f) { f.moveChild(c, 0); }, {c, a, b}},
        {"move without a place appends", {a, b, c}, [&](Folder& f) { f.moveChild(a, std::nullopt); }, {b, c, a}},
        {"move onto its own place", {a, b, c}, [&](Folder& f) { f.moveChild(b, 1); }, {a, b, c}},
        {"move just after itself stays", {a, b, c}, [&](Folder& f) { f.moveChild(b, 2); }, {a, b, c}},
        {"erase an absent child", {a, b}, [&](Folder& f) { EXPECT_EQ(f.eraseChild(c), 0u); }, {a, b}},
        {"erase a child", {a, b, c}, [&](Folder& f) { EXPECT_EQ(f.eraseChild(b), 1u); }, {a, c}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        for (const auto& id : c.before) folder.insertChild(id, std::nullopt);
        c.change(folder);
        EXPECT_EQ(folder.childrenIds(), c.after);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(folder.childPos(c.after[i]), i);
            EXPECT_EQ(folder.childByPos(i), c.after[i]);
        }
    }
}

TEST(FolderMoves, RefusalsChangeNothing) {
    const Guid a = Guid::generateGuid(), b = Guid::generateGuid();
    Folder folder;
    folder.insertChild(a, std::nullopt);
    folder.insertChild(b, std::nullopt);
    const auto expectText = [](const std::function<void()>& call, const std::string& text) {
        try {
            call();
            ADD_FAILURE() << "no exception for " << text;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Interpolation layers error: " + text);
        }
    };
    const Guid absent = Guid::generateGuid();
    expectText([&] { folder.moveChild(absent, 0); }, "child not found");
    expectText([&] { folder.childPos(absent); }, "child not found");
    expectText([&] { folder.childById(absent); }, "child not found");
    expectText([&] { folder.childByPos(2); }, "wrong child pos");
    EXPECT_EQ(folder.childrenIds(), (std::vector{a, b}));
    EXPECT_EQ(folder.childById(b), b);
}

// The worked example: an object moves from a layer with keys 0 and 10 to one with keys 0, 5
// and 10; each bytes value names where it came from.
struct ObjectMove : testing::Test {
    World world;
    Guid source, destination;
    ObjectId object;
    int r = 0;

    void SetUp() override {
        source = world.addLayer(world.layers.root_id, {0, 10});
        destination = world.addLayer(world.layers.root_id, {0, 5, 10});
        world.addObject("first");
        object = world.addObject("moving");
        r = world.rank(object);
        ASSERT_EQ(r, 1);
        world.layers.layers.insertObjId(object, source);
        auto& s = world.layer(source).sections;
        s[0].key.settingsValues[r] = bytes({1, 1});
        s[0].interval.settingsValues[r] = bytes({2, 2});
        s[10].key.settingsValues[r] = bytes({3, 3});
        s[10].interval.settingsValues[r] = bytes({4, 4});
    }
    const SettingsValues& keyAt(Frame f) { return world.layer(destination).key(f).settingsValues; }
    const SettingsValues& intervalAt(Frame f) { return world.layer(destination).section(f).interval.settingsValues; }
    void move() { world.layers.layers.changeLayerIdOfObjId(object, destination, world.rankFunction()); }
};

TEST_F(ObjectMove, KeysZeroFiveAndTenTakeTheSourceValuesInEffect) {
    world.layer(destination).sections[5].key.settingsValues[0] = bytes({9});  // another object's entry stays
    move();
    const struct {
        Frame frame;
        Bytes key, interval;
    } expected[] = {
        {0, bytes({1, 1}), bytes({2, 2})}, {5, bytes({2, 2}), bytes({2, 2})}, {10, bytes({3, 3}), bytes({4, 4})}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.frame);
        EXPECT_EQ(keyAt(e.frame).at(r), e.key);
        EXPECT_EQ(intervalAt(e.frame).at(r), e.interval);
    }
    EXPECT_EQ(keyAt(5).at(0), bytes({9}));
    for (const auto& [frame, section] : world.layer(source).sections) {
        EXPECT_TRUE(section.key.settingsValues.empty());
        EXPECT_TRUE(section.interval.settingsValues.empty());
    }
    EXPECT_EQ(world.layers.layers.layerIdByObjId(object), destination);
    EXPECT_TRUE(world.layer(destination).obj_ids.contains(object));
    EXPECT_FALSE(world.layer(source).obj_ids.contains(object));
}

TEST_F(ObjectMove, ThroughTheSourceCycles) {
    // Source cycle 10..14 repeating to 24 with a key at 12; destination keys at 17 and 30
    // and a cycle ending at 26.
    auto& s = world.layer(source);
    s.sections[12].key.settingsValues[r] = bytes({5, 5});
    s.sections[12].interval.settingsValues[r] = bytes({6, 6});
    CyclesEditor(s).createCycle(10, 14, false);
    CyclesEditor(s).changeInactiveParts(10, kNoFrame, 24);
    s.cycles[0].following_interval.settingsValues[r] = bytes({7, 7});
    auto& d = world.layer(destination);
    d.sections[17];
    d.sections[30];
    CyclesEditor(d).createCycle(17, 20, false);
    CyclesEditor(d).changeInactiveParts(17, kNoFrame, 26);
    move();
    // 17 repeats 12 but is no key of the source: its key takes the interval in effect.
    EXPECT_EQ(keyAt(17).at(r), bytes({6, 6}));
    EXPECT_EQ(intervalAt(17).at(r), bytes({6, 6}));
    // 30 lies after the source cycle and its last key: the cycle's following interval.
    EXPECT_EQ(keyAt(30).at(r), bytes({7, 7}));
    EXPECT_EQ(intervalAt(30).at(r), bytes({7, 7}));
    // The destination cycle's following interval reads the source at 27.
    EXPECT_EQ(d.cycles[0].following_interval.settingsValues.at(r), bytes({7, 7}));
    EXPECT_TRUE(s.cycles[0].following_interval.settingsValues.empty());
}

TEST_F(ObjectMove, OwnLayerAndUnknownLayerChangeNothing) {
    const Layer before = world.layer(source);
    world.layers.layers.changeLayerIdOfObjId(object, source, world.rankFunction());
    const Guid unknown = Guid::generateGuid();
    try {
        world.layers.layers.changeLayerIdOfObjId(object, unknown, world.rankFunction());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  fmt::format("Interpolation layers error: No destination layer {} found to move object {}", unknown,
                              object));
    }
    EXPECT_EQ(world.layers.layers.layerIdByObjId(object), source);
    const Layer& after = world.layer(source);
    EXPECT_EQ(after.obj_ids, before.obj_ids);
    for (const auto& [frame, section] : before.sections) {
        EXPECT_EQ(after.key(frame).settingsValues, section.key.settingsValues);
        EXPECT_EQ(after.section(frame).interval.settingsValues, section.interval.settingsValues);
    }
}

TEST_F(ObjectMove, PlacementsWithoutTransfer) {
    // An object on no layer is placed without bytes; one whose source has no entry moves bare.
    const ObjectId fresh = world.addObject("fresh");
    world.layers.layers.changeLayerIdOfObjId(fresh, destination, world.rankFunction());
    EXPECT_EQ(world.layers.layers.layerIdByObjId(fresh), destination);
    EXPECT_FALSE(keyAt(0).contains(world.rank(fresh)));
    world.layers.layers.changeLayerIdOfObjId(fresh, source, world.rankFunction());
    EXPECT_EQ(world.layers.layers.layerIdByObjId(fresh), source);
    EXPECT_FALSE(world.layer(source).key(0).settingsValues.contains(world.rank(fresh)));
    // insertObjId refuses an object already placed and changes neither layer.
    EXPECT_THROW(world.layers.layers.insertObjId(fresh, destination), Exception);
    EXPECT_EQ(world.layers.layers.layerIdByObjId(fresh), source);
    EXPECT_FALSE(world.layer(destination).obj_ids.contains(fresh));
}

TEST_F(ObjectMove, SourceWithoutAnEntryWhereTheDestinationHasAKey) {
    world.layer(source).sections[10].interval.settingsValues.erase(r);
    EXPECT_THROW(move(), std::out_of_range);
}

TEST_F(ObjectMove, ErasingTheObjectTakesItsBytes) {
    world.layers.layers.eraseObjId(object, world.rankFunction());
    EXPECT_FALSE(world.layers.layers.hasObjId(object));
    EXPECT_FALSE(world.layer(source).key(10).settingsValues.contains(r));
    try {
        world.layers.layers.eraseObjId(object, world.rankFunction());
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Interpolation layers error: objId not exists in layers");
    }
}

}  // namespace
