#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/session/session.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/probe_behaviours.h"

namespace merge_test {

namespace model = domain::scene::model;
namespace layers = domain::scene::layers;
namespace hu = domain::hierarchy_update;
using domain::scene::Scene;
using domain::scene::session::Session;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<model::Data>;
using SettingId = common::GenericId<model::Setting>;
using BehaviourId = common::GenericId<model::Behaviour>;
using AssetId = common::GenericId<domain::scene::assets::Asset>;

template <class Id>
Id freshId() {
    return Id(Guid::generateGuid());
}

constexpr std::uint64_t kPieceFrames = 6;

// Two layers keyed on every frame under a root folder, the default constants, and an object
// "prop" on the second layer.
inline void buildStage(Scene& scene, Guid& first, Guid& second, ObjectId& prop) {
    first = Guid::generateGuid();
    second = Guid::generateGuid();
    scene.inSession("Layers", [&](Session& s) {
        auto& tree = s.takeLayers(true);
        // The tree built here replaces the default tree of a new scene.
        layers::Editor(tree).clear();
        tree.root_id = Guid::generateGuid();
        layers::Folder root;
        root.header.id = tree.root_id;
        root.header.name = "root";
        for (const Guid& id : {first, second}) {
            root.insertChild(id, std::nullopt);
            layers::Layer layer;
            layer.header.id = id;
            layer.header.parent = tree.root_id;
            layer.header.name = id == first ? "first" : "second";
            for (std::uint64_t frame = 0; frame < kPieceFrames; ++frame) layer.sections[frame];
            tree.layers.insert(std::move(layer));
        }
        tree.folders.emplace(tree.root_id, std::move(root));
    });
    prop = freshId<ObjectId>();
    scene.inSession("Stage", [&](Session& s) {
        domain::scene::SceneModelEditor editor(s);
        editor.initDefaultConstants();
        editor.addObject("prop", s.takeTopology().hierarchyUpdate().root_group_id, prop);
        editor.moveObjectsToLayer({prop}, second);
    });
}

// A character piece: "hips" and its child "hand" with an animated position and a static
// mass, a probe behaviour pointing at data, objects (one outside the piece) and a mesh asset,
// an animated and a static setting, a group with an output pin holding a rig function fed by
// a constant, a setting function fed by an external property, and two bound clusters.
struct PieceScene {
    PieceScene() {
        buildStage(scene, first, second, prop);
        scene.inSession("Character", [&](Session& s) { build(s); });
    }

    void build(Session& s) {
        domain::scene::SceneModelEditor editor(s);
        auto& topology = s.takeTopology();
        auto& rig = topology.hierarchyUpdate();
        hips = editor.addObject("hips", rig.root_group_id, freshId<ObjectId>());
        hand = editor.addObject("hand", rig.root_group_id, freshId<ObjectId>());

        domain::scene::SceneDataEditor data(s);
        position =
            data.addData(hips, "position", model::Data::Mode::Animation, Eigen::Vector3f(0, 0, 0), freshId<DataId>())
                .id;
        for (std::uint64_t n = 0; n < kPieceFrames; ++n) {
            const float f = static_cast<float>(n);
            data.setDataValue(position, n, Eigen::Vector3f(f, 2 * f, 3 * f));
        }
        mass = data.addData(hips, "mass", model::Data::Mode::Static, 2.5f, freshId<DataId>()).id;

        domain::scene::SceneBehaviourEditor behaviours(s);
        const auto* handBasic = model::access::findBehaviour<model::behaviour::Basic>(hand, topology);
        behaviours.setBehaviourModelObject(handBasic->id, "parent", hips);
        mesh = s.takeAssetsManager().add(std::make_shared<domain::scene::assets::Mesh>());
        probe = behaviours.addBehaviour(hips, std::make_unique<scene_test::Probe>());
        behaviours.setBehaviourData(probe, "gain", mass);
        behaviours.setBehaviourModelObject(probe, "target", prop);
        behaviours.addBehaviourDataToRange(probe, "points", position);
        behaviours.addBehaviourModelObjectToRange(probe, "targets", hand);
        behaviours.setBehaviourAsset(probe, "asset", mesh);

        flag = freshId<SettingId>();
        const auto& stored =
            *topology.settings().insert({flag, "flag", hips, 0, model::Setting::Mode::Animation}).first;
        const model::Setting::Value off = false;
        model::editors_subfunctions::addAnimationSettingToLayer(topology, stored, s.takeLayers(true).layers.at(first),
                                                                &off);
        data.setSettingValue(flag, 3, true);
        locked = freshId<SettingId>();
        topology.settings().insert({locked, "locked", hips, 1, model::Setting::Mode::Static});
        s.takeSettings().push_back(std::byte{5});
        data.setSettingValue(locked, static_cast<std::int8_t>(5));

        const hu::GroupId hipsGroup = rig.objectById(hips).rootGroupId;
        rig.newGroup("inner", inner);
        rig.setNodeToGroup(hipsGroup, inner);
        rig.modify(inner, [&](hu::Group& g) { g.outputs.get<domain::index::Sequence>().push_back({pin, "out"}); });
        data.addData(hips, "rig in", model::Data::Mode::Temporary, 0.f, rigIn);
        data.addData(hips, "rig out", model::Data::Mode::Temporary, 0.f, rigOut);
        using RigTree = domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>;
        constexpr auto kFloat = model::data_value_index<float>();
        hu::RegularFunction f("copy", function, "CopyFloat");
        f.input = {"", std::vector<RigTree>{{"in", domain::scene::rig_node::Leaf{rigIn, kFloat}}}};
        f.output = {"", std::vector<RigTree>{{"result", domain::scene::rig_node::Leaf{rigOut, kFloat}}}};
        rig.regular_functions.insert(f);
        rig.setNodeToGroup(inner, function);
        rig.addConnection({hu::RegularFunctionAttributeId{function, "result"}, hu::GroupAttributeId{inner, pin}});

        hu::SettingFunction negation;
        negation.id = settingFunction.guid();
        negation.name = "not";
        negation.function_name = "Not";
        negation.inputs = {{"a", std::size_t{0}, -1}};
        negation.outputs = {{"out", std::size_t{0}, -1}};
        negation.output_ids = {Guid::generateGuid()};
        rig.setting_functions.insert(negation);
        rig.setNodeToGroup(hipsGroup, settingFunction);
        rig.addConnection(
            {hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{hipsGroup.guid()}, hu::ExternalProperty::IsKey},
             hu::SettingFunctionAttributeId{settingFunction, 0, 0}});

        DataId handVisibility;
        for (const auto& d : topology.data().get<domain::index::Sequence>()) {
            if (d.objectId == hand && d.name == "Visibility") handVisibility = d.id;
        }
        auto clusters = data.getClusterEditor();
        const int a = clusters.addCluster({position}, "hips cluster");
        const int b = clusters.addCluster({handVisibility}, "hand cluster");
        clusters.bindClusters(a, b);
    }

    Scene scene;
    Guid first, second;
    ObjectId prop, hips, hand;
    DataId position, mass;
    DataId rigIn = freshId<DataId>(), rigOut = freshId<DataId>();
    SettingId flag, locked;
    BehaviourId probe;
    AssetId mesh;
    hu::GroupId inner = freshId<hu::GroupId>();
    Guid pin = Guid::generateGuid();
    hu::HyperedgeId function = freshId<hu::HyperedgeId>();
    hu::SettingFunctionId settingFunction = freshId<hu::SettingFunctionId>();
};

}  // namespace merge_test
