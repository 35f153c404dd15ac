#include "domain/scene/merge/paste.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/regenerate_ids.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/value_equality.h"
#include "domain/scene/scene_copier.h"
#include "scenecore/merge/piece_scene.h"
#include "scenecore/support/scene_state.h"

namespace merge_test {
namespace {

using domain::scene::OldToNewIds;
using domain::scene::PasteTarget;
using domain::scene::SimpleScene;

PasteTarget targetOf(Session& s) {
    return {s.takeTopology(),           s.takeStatics(),   s.takeAnimation(true), s.takeSettings(),
            s.takeDescriptionStorage(), s.takeLayers(true)};
}

SimpleScene copyCharacter(const PieceScene& world) {
    const auto& topology = world.scene.getTopology();
    auto ids = domain::scene::findParts(topology, world.hips);
    ids.merge(domain::scene::findParts(topology, world.hand));
    return domain::scene::copyParts(world.scene, ids, {hu::NodeId(world.hips), hu::NodeId(world.hand)}, std::nullopt);
}

template <class Map>
void collect(const Map& map, std::vector<std::string>& texts) {
    for (const auto& [from, to] : map) {
        if constexpr (std::is_same_v<typename Map::mapped_type, Guid>) {
            texts.push_back(to_string(to));
        } else {
            texts.push_back(to_string(to.guid()));
        }
    }
}

std::vector<std::string> newIdTexts(const OldToNewIds& ids) {
    std::vector<std::string> texts;
    collect(ids.objects, texts);
    collect(ids.behaviours, texts);
    collect(ids.datas, texts);
    collect(ids.settings, texts);
    collect(ids.regular_funcs, texts);
    collect(ids.settings_funcs, texts);
    collect(ids.groups, texts);
    collect(ids.folders, texts);
    collect(ids.layers, texts);
    collect(ids.group_attributes, texts);
    return texts;
}

// Python's uuid reads every id as a version-4 RFC 4122 id and finds them pairwise different
// from each other and from the old ids.
void expectFreshVersion4(const std::vector<std::string>& fresh, const std::vector<std::string>& old) {
    const std::string path = ::testing::TempDir() + "/paste_ids.txt";
    {
        std::ofstream out(path);
        for (const auto& id : fresh) out << "new " << id << '\n';
        for (const auto& id : old) out << "old " << id << '\n';
    }
    const std::string script =
        "import sys, uuid\n"
        "rows = [l.split() for l in open(sys.argv[1])]\n"
        "new = [uuid.UUID(i) for k, i in rows if k == 'new']\n"
        "old = {uuid.UUID(i) for k, i in rows if k == 'old'}\n"
        "assert all(u.version == 4 and u.variant == uuid.RFC_4122 for u in new), 'version'\n"
        "assert len(set(new)) == len(new), 'repeated'\n"
        "assert not (set(new) & old), 'reused'\n";
    const std::string scriptPath = ::testing::TempDir() + "/paste_ids.py";
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(std::system(fmt::format("{} {} {}", VK_PYTHON, scriptPath, path).c_str()), 0);
}

// Every reference of the scene names something it holds.
std::vector<std::string> dangling(const Scene& scene) {
    std::vector<std::string> problems;
    const auto& topology = scene.getTopology();
    const auto& objects = topology.objects().get<domain::index::byId>();
    const auto hasObject = [&](const ObjectId& id) { return objects.find(id) != objects.end(); };
    const auto hasData = [&](const DataId& id) { return model::access::data::find(id, topology) != nullptr; };
    const auto hasSetting = [&](const SettingId& id) { return model::access::setting::find(id, topology) != nullptr; };
    for (const auto& d : topology.data().get<domain::index::Sequence>()) {
        if (!d.objectId.isNull() && !hasObject(d.objectId)) problems.push_back("owner of data " + d.name);
    }
    for (const auto& s : topology.settings().get<domain::index::byId>()) {
        if (!s.objectId.isNull() && !hasObject(s.objectId)) problems.push_back("owner of setting " + s.name);
    }
    for (const auto& b : topology.behaviours().get<domain::index::Sequence>()) {
        if (!hasObject(b->objectId)) problems.push_back("owner of a behaviour");
        if (const auto* probe = dynamic_cast<const scene_test::Probe*>(b.get())) {
            if (!probe->gain.isNull() && !hasData(probe->gain)) problems.push_back("probe gain");
            for (const auto& p : probe->points) {
                if (!hasData(p)) problems.push_back("probe point");
            }
            for (const auto& t : probe->targets) {
                if (!hasObject(t)) problems.push_back("probe target");
            }
            if (!probe->asset.isNull() && !scene.getAssetsManager().contains(probe->asset)) {
                problems.push_back("probe asset");
            }
        }
    }
    const auto& rig = topology.hierarchyUpdate();
    const auto hasGroup = [&](const Guid& id) {
        return rig.groups.get<domain::index::byId>().find(hu::GroupId(id)) !=
               rig.groups.get<domain::index::byId>().end();
    };
    for (const auto& entry : rig.objects.get<domain::index::Sequence>()) {
        if (!hasObject(entry.id) || !hasGroup(entry.rootGroupId.guid())) problems.push_back("rig object entry");
    }
    for (const auto& g : rig.groups.get<domain::index::Sequence>()) {
        for (const auto& node : g.nodes) {
            const bool held = std::visit(
                [&](const auto& id) {
                    using T = std::decay_t<decltype(id)>;
                    if constexpr (std::is_same_v<T, hu::GroupId>) return hasGroup(id.guid());
                    if constexpr (std::is_same_v<T, hu::ObjectId>) return hasObject(id);
                    if constexpr (std::is_same_v<T, hu::HyperedgeId>) {
                        return rig.regular_functions.get<domain::index::byId>().count(id) == 1;
                    }
                    if constexpr (std::is_same_v<T, hu::SettingFunctionId>) {
                        return rig.setting_functions.get<domain::index::byId>().count(id.guid()) == 1;
                    }
                    if constexpr (std::is_same_v<T, hu::DataId>) return hasData(id);
                    if constexpr (std::is_same_v<T, hu::SettingId>) return hasSetting(id);
                    return false;
                },
                node);
            if (!held) problems.push_back("node of group " + g.name);
        }
    }
    for (const auto& node : rig.datas.get<domain::index::Sequence>()) {
        if (!hasData(node.id) || !hasGroup(node.group.guid())) problems.push_back("data node " + node.name);
    }
    const auto endHeld = [&](const hu::AttributeId& end) {
        return std::visit(
            [&](const auto& id) {
                using T = std::decay_t<decltype(id)>;
                if constexpr (std::is_same_v<T, hu::RegularFunctionAttributeId>) {
                    return rig.regular_functions.get<domain::index::byId>().count(id.function_id) == 1;
                } else if constexpr (std::is_same_v<T, hu::SettingFunctionAttributeId>) {
                    return rig.setting_functions.get<domain::index::byId>().count(id.function_id.guid()) == 1;
                } else if constexpr (std::is_same_v<T, hu::GroupAttributeId>) {
                    std::pair<common::Direction, hu::Group::Attribute> found;
                    return hasGroup(id.group_id.guid()) &&
                           rig.groupById(id.group_id).tryToFindAttribute(id.attribute_id, found);
                } else if constexpr (std::is_same_v<T, hu::ExternalPropertyAttributeId>) {
                    return hasGroup(id.node_id.id);
                } else if constexpr (std::is_same_v<T, hu::ConstantDataAttributeId>) {
                    return hasGroup(id.group_id.id) && hasData(id.attribute_id);
                } else if constexpr (std::is_same_v<T, hu::ConstantSettingAttributeId>) {
                    return hasGroup(id.group_id.id) && hasSetting(id.attribute_id);
                } else if constexpr (std::is_same_v<T, hu::SettingDataAttributeId>) {
                    return hasSetting(id.id);
                } else if constexpr (std::is_same_v<T, hu::ActivityAttributeId>) {
                    return rig.regular_functions.get<domain::index::byId>().count(id.id) == 1;
                } else {
                    return hasData(id.id);
                }
            },
            end);
    };
    for (const auto& c : rig.connections.get<domain::index::Sequence>()) {
        if (!endHeld(c.source) || !endHeld(c.destination)) problems.push_back("connection");
    }
    const auto& layerTree = scene.get_layers();
    for (const auto& o : topology.objects().get<domain::index::Sequence>()) {
        const Guid layer = layerTree.layers.layerIdByObjIdOrNull(o.id);
        if (layer.isNull() || !layerTree.layers.at(layer).obj_ids.contains(o.id))
            problems.push_back("layer of " + o.name);
    }
    for (const auto& entry : topology.dataClusters().datas) {
        if (!hasData(entry.dataId)) problems.push_back("cluster entry");
    }
    return problems;
}

// Every renewed data and setting holds in target what the old one holds in source, on every frame.
void expectEqualValues(const Scene& source, const Scene& target, const OldToNewIds& ids) {
    const auto& from = source.getTopology();
    const auto& into = target.getTopology();
    ASSERT_EQ(target.get_animation().size(), source.get_animation().size());
    for (const auto& [old, renewed] : ids.datas) {
        const auto* data = model::access::data::find(old, from);
        if (data == nullptr || data->mode == model::Data::Mode::Temporary) continue;
        if (data->mode == model::Data::Mode::Static) {
            EXPECT_TRUE(model::dataEqual(model::access::data_value::get(old, from, source.getStatics()),
                                         model::access::data_value::get(renewed, into, target.getStatics())))
                << data->name;
            continue;
        }
        for (std::size_t n = 0; n < source.get_animation().size(); ++n) {
            EXPECT_TRUE(model::dataEqual(model::access::data_value::get(old, from, source.get_animation()[n]),
                                         model::access::data_value::get(renewed, into, target.get_animation()[n])))
                << data->name << " frame " << n;
        }
    }
    for (const auto& [old, renewed] : ids.settings) {
        const auto* setting = model::access::setting::find(old, from);
        if (setting == nullptr) continue;
        if (setting->mode == model::Setting::Mode::Static) {
            EXPECT_EQ(model::access::setting_value::get(old, from, source.getSettings()),
                      model::access::setting_value::get(renewed, into, target.getSettings()))
                << setting->name;
            continue;
        }
        for (std::uint64_t n = 0; n < kPieceFrames; ++n) {
            EXPECT_EQ(model::access::setting_value::get(old, n, from, source.get_layers().layers),
                      model::access::setting_value::get(renewed, n, into, target.get_layers().layers))
                << setting->name << " frame " << n;
        }
    }
}

TEST(PasteToSelectedLayer, PastesACharacterTwiceWithFreshConsistentIdsAndUndoesExactly) {
    PieceScene world;
    const SimpleScene piece = copyCharacter(world);
    Scene target;
    Guid first, second;
    ObjectId prop;
    buildStage(target, first, second, prop);
    const auto before = scene_test::SceneState::capture(target);

    OldToNewIds once, twice;
    ASSERT_TRUE(target.inSession("paste twice", [&](Session& s) {
        once = domain::scene::pasteToSelectedLayer(targetOf(s), s.takeAssetsManager(), piece, nullptr);
        twice = domain::scene::pasteToSelectedLayer(targetOf(s), s.takeAssetsManager(), piece, nullptr);
    }));
    auto after = scene_test::SceneState::capture(target);

    std::vector<std::string> old;
    for (const auto& [id, _] : once.datas) old.push_back(to_string(id.guid()));
    for (const auto& [id, _] : once.objects) old.push_back(to_string(id.guid()));
    for (const auto& [id, _] : once.groups) old.push_back(to_string(id.guid()));
    auto fresh = newIdTexts(once);
    const auto second_ = newIdTexts(twice);
    fresh.insert(fresh.end(), second_.begin(), second_.end());
    EXPECT_GT(fresh.size(), 40u);
    expectFreshVersion4(fresh, old);

    EXPECT_EQ(dangling(target), std::vector<std::string>{});
    expectEqualValues(world.scene, target, once);
    expectEqualValues(world.scene, target, twice);

    const auto& topology = target.getTopology();
    for (const OldToNewIds* ids : {&once, &twice}) {
        const ObjectId hips = ids->objects.at(world.hips);
        const ObjectId hand = ids->objects.at(world.hand);
        EXPECT_EQ(target.get_layers().layers.layerIdByObjId(hips), first);
        EXPECT_EQ(model::access::findBehaviour<model::behaviour::Basic>(hand, topology)->parent, hips);
        const auto& probe = *model::access::findBehaviour<scene_test::Probe>(hips, topology);
        EXPECT_EQ(probe.id, ids->behaviours.at(world.probe));
        EXPECT_EQ(DataId(probe.gain), ids->datas.at(world.mass));
        EXPECT_EQ(probe.target, world.prop);
        ASSERT_EQ(probe.points.size(), 1u);
        EXPECT_EQ(DataId(probe.points.front()), ids->datas.at(world.position));
        EXPECT_EQ(probe.targets, std::vector<ObjectId>{hand});
        EXPECT_EQ(AssetId(probe.asset), world.mesh);
        const auto& rig = topology.hierarchyUpdate();
        const auto inner = ids->groups.at(world.inner);
        EXPECT_EQ(rig.parentGroupId(inner), rig.objectById(hips).rootGroupId);
        const hu::Connection toPin{hu::RegularFunctionAttributeId{ids->regular_funcs.at(world.function), "result"},
                                   hu::GroupAttributeId{inner, ids->group_attributes.at(world.pin)}};
        EXPECT_EQ(rig.connections.get<domain::index::byConnection>().count(toPin), 1u);
        const auto& clusters = topology.dataClusters();
        const int cluster = clusters.datas.get<domain::scene::DataClustersSource::byDataId>()
                                .find(ids->datas.at(world.position))
                                ->clusterId;
        EXPECT_EQ(clusters.names.at(cluster), "hips cluster");
    }
    EXPECT_NE(topology.dataClusters()
                  .datas.get<domain::scene::DataClustersSource::byDataId>()
                  .find(once.datas.at(world.position))
                  ->clusterId,
              topology.dataClusters()
                  .datas.get<domain::scene::DataClustersSource::byDataId>()
                  .find(twice.datas.at(world.position))
                  ->clusterId);
    EXPECT_EQ(target.getAssetsManager().size(), 1u);
    EXPECT_TRUE(target.getAssetsManager().contains(world.mesh));

    ASSERT_TRUE(target.getCommandManager().undo());
    auto undone = scene_test::SceneState::capture(target);
    auto expected = before;
    expected.set(scene_test::kUndoneCommandsKey, undone.entries().at(scene_test::kUndoneCommandsKey));
    expected.set(scene_test::kExecutedCommandsKey, undone.entries().at(scene_test::kExecutedCommandsKey));
    EXPECT_PRED_FORMAT2(scene_test::sameState, expected, undone);
    ASSERT_TRUE(target.getCommandManager().redo());
    EXPECT_PRED_FORMAT2(scene_test::sameState, after, scene_test::SceneState::capture(target));
}

TEST(PasteToSelectedLayer, PutsTheObjectsOnTheSelectorsTopLayerInTheSameScene) {
    PieceScene world;
    const SimpleScene piece = copyCharacter(world);
    ASSERT_TRUE(world.scene.inSession("select", [&](Session& s) {
        s.takeLayersSelector().setFullSelectionByParts(
            layers::index::IndicesContainer({world.second}, layers::index::FramesIndices{0}));
    }));
    // The session completes the selection; the paste follows whatever layer it puts on top.
    ASSERT_FALSE(world.scene.getLayersSelector().selection().empty());
    const Guid top = world.scene.getLayersSelector().topLayerId();
    OldToNewIds ids;
    ASSERT_TRUE(world.scene.inSession("paste", [&](Session& s) {
        ids = domain::scene::pasteToSelectedLayer(targetOf(s), s.takeAssetsManager(), piece,
                                                  &world.scene.getLayersSelector());
    }));
    EXPECT_EQ(world.scene.get_layers().layers.layerIdByObjId(ids.objects.at(world.hips)), top);
    EXPECT_EQ(dangling(world.scene), std::vector<std::string>{});
    expectEqualValues(world.scene, world.scene, ids);
}

// The source's root folder stays out; with wrap, the wrapping folder is the renewed tree's
// root, so its only child (the renewed old root) becomes one new top-level folder.
TEST(PasteWithMerge, AddsThePastedTreeBelowTheTargetRoot) {
    PieceScene world;
    const SimpleScene piece = copyCharacter(world);
    for (const bool wrap : {false, true}) {
        Scene target;
        Guid first, second;
        ObjectId prop;
        buildStage(target, first, second, prop);
        const auto rootChildren = target.get_layers().folders.at(target.get_layers().root_id).childrenIds();
        domain::scene::OldToNewIds ids;
        ASSERT_TRUE(target.inSession("import", [&](Session& s) {
            ids = domain::scene::pasteWithMerge(targetOf(s), s.takeAssetsManager(), piece, wrap);
        }));
        const auto& tree = target.get_layers();
        const auto children = tree.folders.at(tree.root_id).childrenIds();
        const Guid pastedLayer = ids.layers.at(world.first);
        EXPECT_EQ(tree.layers.layerIdByObjId(ids.objects.at(world.hips)), pastedLayer);
        if (wrap) {
            ASSERT_EQ(children.size(), rootChildren.size() + 1);
            EXPECT_EQ(children.back(), ids.folders.at(piece.layers.root_id));
            EXPECT_EQ(tree.folders.at(children.back()).childrenIds(), std::vector<Guid>{pastedLayer});
        } else {
            ASSERT_EQ(children.size(), rootChildren.size() + 1);
            EXPECT_EQ(children.back(), pastedLayer);
        }
        EXPECT_EQ(dangling(target), std::vector<std::string>{});
        expectEqualValues(world.scene, target, ids);
    }
}

// The inner group with its function, pasted into a group of an object and into a group of no
// object: the function's data, owned outside the piece, take the group's object as owner.
TEST(PasteUpdateNodes, OwnerOfOutsideDataFollowsTheTargetGroup) {
    PieceScene world;
    const auto& topology = world.scene.getTopology();
    ASSERT_TRUE(world.scene.inSession("move a data node", [&](Session& s) {
        auto& rig = s.takeTopology().hierarchyUpdate();
        rig.removeFromParent(world.rigIn, hu::GroupId());
        rig.setNodeToGroup(world.inner, world.rigIn);
    }));
    auto ids = domain::scene::findParts(topology, world.inner, false);
    ids.root_group = world.inner;
    SimpleScene piece;
    piece.topology.hierarchyUpdate().newGroup("inner", world.inner);
    domain::scene::sceneToSimpleScene(world.scene, ids, 1, piece, true);
    ASSERT_EQ(piece.topology.data().size(), 1u);

    hu::GroupId loose = freshId<hu::GroupId>();
    world.scene.inSession("loose group", [&](Session& s) {
        auto& rig = s.takeTopology().hierarchyUpdate();
        rig.newGroup("loose", loose);
        rig.setNodeToGroup(rig.root_group_id, loose);
    });
    const hu::GroupId propGroup = topology.hierarchyUpdate().objectById(world.prop).rootGroupId;
    for (const hu::GroupId& into : {propGroup, loose}) {
        domain::scene::PastedNodes pasted;
        ASSERT_TRUE(world.scene.inSession("paste nodes", [&](Session& s) {
            pasted = domain::scene::pasteUpdateNodes(targetOf(s), into, world.inner, ids, piece);
        }));
        const auto& [root, others, top] = pasted;
        ASSERT_EQ(root.regular_funcs.size(), 1u);
        const auto function = *root.regular_funcs.begin();
        EXPECT_NE(function, world.function);
        EXPECT_EQ(topology.hierarchyUpdate().parentGroupId(function), into);
        EXPECT_TRUE(others.empty());
        EXPECT_TRUE(top.isNull());
        ASSERT_EQ(root.datas.size(), 1u);
        const auto owner = model::access::data::get(*root.datas.begin(), topology).objectId;
        EXPECT_EQ(owner, into == loose ? ObjectId() : world.prop);
    }
}

TEST(FindParts, CollectsWhatBelongsToAnObjectOrAGroup) {
    PieceScene world;
    const auto& topology = world.scene.getTopology();
    const auto& rig = topology.hierarchyUpdate();
    const auto hipsGroup = rig.objectById(world.hips).rootGroupId;

    const auto ofHips = domain::scene::findParts(topology, world.hips);
    EXPECT_EQ(ofHips.objects, std::unordered_set<ObjectId>{world.hips});
    EXPECT_TRUE(ofHips.behaviours.contains(world.probe));
    EXPECT_TRUE(ofHips.groups.empty());
    EXPECT_TRUE(ofHips.group_infos.contains(hipsGroup));
    EXPECT_TRUE(ofHips.group_infos.at(hipsGroup).datas.contains(world.position));
    EXPECT_TRUE(ofHips.group_infos.at(hipsGroup).settings_funcs.contains(world.settingFunction));
    EXPECT_TRUE(ofHips.group_infos.at(world.inner).regular_funcs.contains(world.function));

    const auto recursive = domain::scene::findParts(topology, hipsGroup, true);
    EXPECT_TRUE(recursive.groups.contains(world.inner));
    EXPECT_TRUE(recursive.group_infos.at(hipsGroup).datas.contains(world.position));
    EXPECT_TRUE(recursive.group_infos.contains(world.inner));

    EXPECT_TRUE(domain::scene::findParts(topology, freshId<ObjectId>()).objects.size() == 1);
    EXPECT_TRUE(domain::scene::findParts(topology, ObjectId()).objects.empty());
    EXPECT_TRUE(domain::scene::findParts(topology, freshId<hu::GroupId>(), true).group_infos.empty());
    try {
        domain::scene::findParts(hu::NodeId(world.inner), hipsGroup);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You use function only for data/setting/regular func/setting func");
    }

    auto merged = domain::scene::findParts(topology, world.hips);
    merged.merge(domain::scene::findParts(topology, world.hand));
    EXPECT_EQ(merged.objects.size(), 2u);
}

// A piece of one object keeps only its layer in the copied tree.
TEST(CopyParts, PrunesLayersAndFoldersWithoutThePiecesObjects) {
    PieceScene world;
    const auto ids = domain::scene::findParts(world.scene.getTopology(), world.prop);
    const SimpleScene piece = domain::scene::copyParts(world.scene, ids, {hu::NodeId(world.prop)}, std::nullopt);
    const auto& tree = piece.layers;
    EXPECT_EQ(tree.folders.at(tree.root_id).childrenIds(), std::vector<Guid>{world.second});
    EXPECT_TRUE(tree.layers.layerById.contains(world.first));
    EXPECT_TRUE(tree.layers.at(world.first).obj_ids.empty());
    EXPECT_EQ(tree.layers.at(world.second).obj_ids, std::unordered_set<ObjectId>{world.prop});
    EXPECT_EQ(piece.animation.size(), world.scene.get_animation().size());
    const auto& root = piece.topology.hierarchyUpdate().groupById(piece.topology.hierarchyUpdate().root_group_id);
    EXPECT_EQ(root.id, world.scene.getTopology().hierarchyUpdate().root_group_id);
    EXPECT_EQ(root.nodes.count(hu::NodeId(world.prop)), 1u);
    EXPECT_EQ(root.nodes.count(hu::NodeId(world.hips)), 0u);
}

// The hand's parent lies outside a piece of the hand alone: the copy's parent is null while
// the scene's stays.
TEST(CopyParts, ClearsParentsOutsideThePiece) {
    PieceScene world;
    const auto ids = domain::scene::findParts(world.scene.getTopology(), world.hand);
    const SimpleScene piece = domain::scene::copyParts(world.scene, ids, {hu::NodeId(world.hand)}, std::nullopt);
    EXPECT_TRUE(model::access::findBehaviour<model::behaviour::Basic>(world.hand, piece.topology)->parent.isNull());
    EXPECT_EQ(model::access::findBehaviour<model::behaviour::Basic>(world.hand, world.scene.getTopology())->parent,
              world.hips);
    // Only the hand's cluster came along, without the edge to the hips' cluster.
    EXPECT_EQ(piece.topology.dataClusters().names.size(), 1u);
    EXPECT_TRUE(piece.topology.dataClusters().edges.empty());
}

template <std::size_t... I>
bool sameFrame(const domain::scene::model::Data_value_storage& a, const domain::scene::model::Data_value_storage& b,
               std::index_sequence<I...>) {
    const auto sameValues = [](const auto& x, const auto& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!model::dataEqual(model::Data::Value(x[i]), model::Data::Value(y[i]))) return false;
        }
        return true;
    };
    return (sameValues(std::get<I>(a), std::get<I>(b)) && ...);
}

// Fresh ids keep the animated data's value slots, so the renewed frames equal the piece's and
// a paste may read the piece's own frames instead of a copy.
TEST(RegenerateIds, SharingFramesStandsForFramesEqualToThePieces) {
    PieceScene world;
    const SimpleScene piece = copyCharacter(world);
    ASSERT_GT(piece.animation.size(), 1u);
    OldToNewIds ids;
    const SimpleScene renewed = domain::scene::regenerateIds(piece, ids, {}, false);
    ASSERT_EQ(renewed.animation.size(), piece.animation.size());
    constexpr auto kTypes = std::tuple_size_v<domain::scene::model::Data_value_storage>;
    for (std::size_t f = 0; f < piece.animation.size(); ++f) {
        EXPECT_TRUE(sameFrame(renewed.animation[f], piece.animation[f], std::make_index_sequence<kTypes>{})) << f;
    }
    OldToNewIds sharedIds;
    const auto shared = domain::scene::regenerateIdsSharingFrames(piece, sharedIds, {}, false);
    EXPECT_TRUE(shared.shares_source_frames);
    EXPECT_TRUE(shared.scene.animation.empty());
    EXPECT_EQ(shared.scene.topology.data().size(), renewed.topology.data().size());
}

}  // namespace
}  // namespace merge_test
