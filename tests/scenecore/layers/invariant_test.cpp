#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "domain/scene/model/setting_container.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
using domain::GeneralInterpolatorType;
using Controller = model::behaviour::InterpolationController;

const std::string kPrefix = "Interpolation layers error: Invariant check failed: ";

struct Case {
    const char* name;
    // The expected text; empty for std::out_of_range.
    std::function<std::string(ValidWorld&)> text;
    std::function<void(ValidWorld&)> breakIt;
};

std::function<std::string(ValidWorld&)> fixed(const char* text) {
    return [text](ValidWorld&) { return std::string(text); };
}

void addBoth(Layer& layer, Frame first, Frame second) {
    layer.sections[first];
    layer.sections[second];
}

TEST(InvariantTable, EveryTextForAValidTreeWithOneThingBroken) {
    const Case cases[] = {
        {"null id", fixed("null id"), [](ValidWorld& w) { w.layers.folders.emplace(Guid(), Folder{}); }},
        {"folder and layer share an id", fixed("item exists in other category"),
         [](ValidWorld& w) {
             Folder twin;
             twin.header.id = w.b;
             w.layers.folders.emplace(w.b, twin);
         }},
        {"layer header id", fixed("unsync id"), [](ValidWorld& w) { w.layer(w.b).header.id = Guid::generateGuid(); }},
        {"nothing at all", fixed("empty storage"),
         [](ValidWorld& w) {
             w.layers.folders.clear();
             w.layers.layers.clear();
         }},
        {"empty folder", fixed("empty dir"), [](ValidWorld& w) { w.addFolder(w.layers.root_id, "empty"); }},
        {"child of no item", fixed("item not found"),
         [](ValidWorld& w) { w.layers.folders.at(w.layers.root_id).insertChild(Guid::generateGuid(), std::nullopt); }},
        {"parent in header", fixed("wrong parent"), [](ValidWorld& w) { w.layer(w.b).header.parent = w.folder; }},
        {"layer in no folder", fixed("wrong items"),
         [](ValidWorld& w) { w.layers.folders.at(w.layers.root_id).eraseChild(w.b); }},
        {"root id names the inner folder", fixed("wrong root id"), [](ValidWorld& w) { w.layers.root_id = w.folder; }},
        {"root with a parent", fixed("wrong root"),
         [](ValidWorld& w) { w.layers.folders.at(w.layers.root_id).header.parent = Guid::generateGuid(); }},
        {"no sections", fixed("wrong sections (1)"), [](ValidWorld& w) { w.layer(w.b).sections.clear(); }},
        {"no section at 0", fixed("wrong sections (2)"),
         [](ValidWorld& w) {
             auto& sections = w.layer(w.b).sections;
             sections.erase(0);
             sections[3];
         }},
        {"adjacent keys, LINEAR", fixed("wrong sections (3)"),
         [](ValidWorld& w) {
             addBoth(w.layer(w.b), 4, 5);
             w.layer(w.b).sections[4].interval.interpolation = GeneralInterpolatorType::LINEAR;
         }},
        {"adjacent keys, key and interval disagree", fixed("wrong sections (4)"),
         [](ValidWorld& w) {
             addBoth(w.layer(w.b), 4, 5);
             w.layer(w.b).sections[4].key.common.ik_fk = domain::LayerFrame::IKFKType::LOCAL;
         }},
        {"last interval", fixed("wrong sections (5)"),
         [](ValidWorld& w) { w.layer(w.b).sections[0].interval.interpolation = GeneralInterpolatorType::BEZIER; }},
        {"last key in a cycle", fixed("wrong sections (5)"),
         [](ValidWorld& w) {
             w.layer(w.a).cycles[0].following_interval.interpolation = GeneralInterpolatorType::BEZIER;
         }},
        {"object listed without the map", fixed("wrong object id"),
         [](ValidWorld& w) { w.layer(w.b).obj_ids.insert(ObjectId(Guid::generateGuid())); }},
        {"map names another layer", fixed("wrong layer id"),
         [](ValidWorld& w) { w.layers.layers.layerIdByObject[w.z] = w.a; }},
        {"mapped object no layer lists", fixed("over object ids"),
         [](ValidWorld& w) { w.layers.layers.layerIdByObject[ObjectId(Guid::generateGuid())] = w.b; }},
        {"two controllers share an object", fixed("objId already used"),
         [](ValidWorld& w) { w.add<Controller>(w.y, [&](Controller& c) { c.object_ids = {w.y}; }); }},
        {"controller over two layers", fixed("wrong layer id"),
         [](ValidWorld& w) {
             const ObjectId other = w.addObject("other");
             w.layers.layers.insertObjId(other, w.a);
             w.add<Controller>(w.z, [&](Controller& c) { c.object_ids = {w.z, other}; });
         }},
        {"two folders outside the root", fixed("unused folders (1)"),
         [](ValidWorld& w) {
             Folder one, two;
             one.header.id = Guid::generateGuid();
             two.header.id = Guid::generateGuid();
             one.header.parent = two.header.id;
             two.header.parent = one.header.id;
             one.insertChild(two.header.id, std::nullopt);
             two.insertChild(one.header.id, std::nullopt);
             w.layers.folders.emplace(one.header.id, one);
             w.layers.folders.emplace(two.header.id, two);
         }},
        {"object on no layer", fixed("dummy objects found"), [](ValidWorld& w) { w.addObject("stray"); }},
        {"cycle without keys", fixed("checkCycles: no keys!"), [](ValidWorld& w) { w.layer(w.a).sections.erase(10); }},
        {"offset cycle off a key", fixed("checkCycles: the first active frame is not a key"),
         [](ValidWorld& w) {
             auto& cycle = w.layer(w.a).cycles[0];
             cycle.offset = std::make_shared<domain::scene::interpolation::Offset>();
             cycle.first_active_frame_index = 11;
         }},
        {"reversed active zone", fixed("checkCycles: the last active frame is before the first one"),
         [](ValidWorld& w) { w.layer(w.a).cycles[0].last_active_frame_index = 9; }},
        {"left inactive frame inside", fixed("checkCycles: the left inactive frame is not before the first active one"),
         [](ValidWorld& w) { w.layer(w.a).cycles[0].left_inactive_frame_index = 12; }},
        {"right inactive frame inside", fixed("checkCycles: the right inactive frame is not after the last active one"),
         [](ValidWorld& w) { w.layer(w.a).cycles[0].right_inactive_frame_index = 14; }},
        {"overlapping cycles", fixed("checkCycles: cycles overlap"),
         [](ValidWorld& w) {
             Cycle other = w.layer(w.a).cycles[0];
             other.left_inactive_frame_index = kNoFrame;
             other.first_active_frame_index = 0;
             other.last_active_frame_index = 8;
             w.layer(w.a).cycles.push_back(other);
         }},
        {"entry of an object of another layer",
         [](ValidWorld& w) {
             return "checkAnimatedSettings: object " + to_string(w.x) + " is placed in the wrong storage";
         },
         [](ValidWorld& w) {
             w.layer(w.b).sections[0].key.settingsValues[w.rank(w.x)] = bytes({0, 0});
         }},
        {"entry of an object without settings",
         [](ValidWorld& w) { return "checkAnimatedSettings: object " + to_string(w.z) + " has no animated settings"; },
         [](ValidWorld& w) { w.layer(w.b).sections[0].key.settingsValues[w.rank(w.z)] = {}; }},
        {"object whose settings have no entry",
         [](ValidWorld& w) {
             return "checkAnimatedSettings: object " + to_string(w.z) + " is not represented in the storage";
         },
         [](ValidWorld& w) { w.addAnimationSetting(w.z); }},
        {"empty entry",
         [](ValidWorld& w) {
             return "checkAnimatedSettings: setting " + to_string(w.xFirst) + " is not represented in the storage";
         },
         [](ValidWorld& w) { w.layer(w.a).sections[0].key.settingsValues[w.rank(w.x)].clear(); }},
        {"entry longer than the settings",
         fixed("checkAnimatedSettings: not all settings are represented in the storage"),
         [](ValidWorld& w) { w.layer(w.a).sections[0].key.settingsValues[w.rank(w.x)].push_back(std::byte{0}); }},
        {"interval without an object's entry",
         fixed("checkAnimatedSettings: the animated buckets are not satisfied the objects set"),
         [](ValidWorld& w) { w.layer(w.a).sections[10].interval.settingsValues.erase(w.rank(w.y)); }},
        {"following interval with an entry too short",
         fixed("checkAnimatedSettings: the animated buckets are not satisfied the settings set"),
         [](ValidWorld& w) { w.layer(w.a).cycles[0].following_interval.settingsValues[w.rank(w.y)].pop_back(); }},
        {"entry past the objects", nullptr, [](ValidWorld& w) { w.layer(w.b).sections[0].key.settingsValues[99]; }},
        {"leftover item is a layer", nullptr,
         [](ValidWorld& w) {
             // The root becomes a child of the inner folder, so layer b is the only unclaimed item.
             auto& root = w.layers.folders.at(w.layers.root_id);
             root.eraseChild(w.b);
             root.header.parent = w.folder;
             w.layers.folders.at(w.folder).insertChild(w.layers.root_id, std::nullopt);
         }},
        {"controller object on no layer", nullptr,
         [](ValidWorld& w) {
             const ObjectId stray = w.addObject("stray");
             w.add<Controller>(stray, [&](Controller& c) { c.object_ids = {stray}; });
         }},
    };
    {
        ValidWorld valid;
        ASSERT_NO_THROW(special::invariant(valid.layers, valid.topology));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ValidWorld world;
        c.breakIt(world);
        if (!c.text) {
            EXPECT_THROW(special::invariant(world.layers, world.topology), std::out_of_range);
            continue;
        }
        try {
            special::invariant(world.layers, world.topology);
            ADD_FAILURE() << "passed";
        } catch (const InvariantException& e) {
            EXPECT_EQ(std::string(e.what()), kPrefix + c.text(world));
        }
    }
}

TEST(InvariantTable, NormalisingAddsTheEntriesOfNewSettings) {
    ValidWorld world;
    world.addAnimationSetting(world.z);
    world.addAnimationSetting(world.x);
    EXPECT_THROW(special::invariant(world.layers, world.topology), InvariantException);
    Editor(world.layers).normalizeSections(world.topology);
    EXPECT_NO_THROW(special::invariant(world.layers, world.topology));
    EXPECT_EQ(world.layer(world.b).key(0).settingsValues.at(world.rank(world.z)), bytes({0}));
    EXPECT_EQ(world.layer(world.a).section(10).interval.settingsValues.at(world.rank(world.x)), bytes({0, 0, 0}));
}

}  // namespace
