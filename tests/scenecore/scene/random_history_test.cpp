#include "common/json/archive_members.h"
// The archive configuration first.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/kv7_loader.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/merge/paste.h"
#include "domain/scene/model/base_editor_viewers/cluster_editor.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/camera.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/scene_copier.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/entity_access/strategy.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor_scene_provider.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"
#include "scenecore/support/probe_behaviours.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

using namespace scene_test;
namespace layers = domain::scene::layers;
namespace model = domain::scene::model;
namespace ea = domain::scene::session::entity_access;
namespace hu = domain::hierarchy_update;
using domain::index::Sequence;
using domain::scene::SceneBehaviourEditor;
using domain::scene::SceneDataEditor;
using domain::scene::SceneModelEditor;
using BehaviourId = common::GenericId<model::Behaviour>;
using SettingId = common::GenericId<model::Setting>;
using AssetId = common::GenericId<domain::scene::assets::Asset>;
using Edit = std::function<void(Session&)>;

constexpr std::uint64_t kFrames = 8;
constexpr int kSteps = 50;

// Thrown by an edit that is to be cancelled.
struct CancelEdit : std::runtime_error {
    CancelEdit() : std::runtime_error("cancelled on purpose") {}
};

// One seeded run: a scene with layers, objects, data, settings, behaviours, clusters and a
// selection, then kSteps random edits, each followed at random by undo, redo or a
// cancelled edit, checking the whole state against the one recorded for that point of
// history after every step.
class RandomHistory {
public:
    explicit RandomHistory(std::uint64_t seed) : seed_(seed), rng_(seed) {}

    void run() {
        build();
        points_.push_back(captureNow());
        for (step_ = 0; step_ < kSteps; ++step_) {
            if (!edit()) return;
            if (!followUp()) return;
        }
        while (position_ > 0) {
            if (!undo()) return;
        }
        if (!expectAt(0, "after undoing everything")) return;
        while (position_ + 1 < points_.size()) {
            if (!redo()) return;
        }
        if (!expectAt(points_.size() - 1, "after redoing everything")) return;
        rigGraphFileRoundTrip();
    }

    bool failed = false;

private:
    // --- random choices
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }
    bool chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }
    Guid newGuid() {
        boost::uuids::uuid bytes{};
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng_());
        bytes.data[6] = static_cast<std::uint8_t>((bytes.data[6] & 0x0f) | 0x40);
        bytes.data[8] = static_cast<std::uint8_t>((bytes.data[8] & 0x3f) | 0x80);
        return Guid(bytes);
    }
    template <class Id>
    Id newId() {
        return Id(newGuid());
    }
    float smallFloat() { return static_cast<float>(static_cast<int>(rng_() % 200) - 100) / 4.0f; }
    model::Data::Value valueOfType(std::uint64_t type) {
        switch (type) {
            case 0:
                return chance(50);
            case 1:
                return static_cast<int>(rng_() % 20) - 10;
            case 2:
                return smallFloat();
            case 3:
                return Eigen::Vector3f(smallFloat(), smallFloat(), smallFloat());
            case 4:
                return Eigen::Vector4f(smallFloat(), smallFloat(), smallFloat(), smallFloat());
            case 5:
                return math::Rotation(Eigen::Vector3f(smallFloat() / 100, smallFloat() / 100, 0.f));
            case 6:
                return Eigen::Matrix3f::Constant(smallFloat()).eval();
            case 7:
                return Eigen::Matrix4f::Constant(smallFloat()).eval();
            case 8:
                return Eigen::Quaternionf(1.f, 0.f, 0.f, 0.f);
            case 9:
                return fmt::format("text {}", rng_() % 1000);
            default:
                return common::Vector3b(chance(50), chance(50), chance(50));
        }
    }

    // --- what the scene holds now
    std::vector<ObjectId> objects() const {
        std::vector<ObjectId> result;
        for (const auto& o : scene_.getTopology().objects().get<Sequence>()) result.push_back(o.id);
        return result;
    }
    std::vector<model::Data> data(std::function<bool(const model::Data&)> keep = {}) const {
        std::vector<model::Data> result;
        for (const auto& d : scene_.getTopology().data().get<Sequence>()) {
            if (!keep || keep(d)) result.push_back(d);
        }
        return result;
    }
    std::vector<model::Setting> settings() const {
        std::vector<model::Setting> result;
        for (const auto& s : scene_.getTopology().settings().get<domain::index::byId>()) result.push_back(s);
        std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return result;
    }
    template <class B>
    std::vector<BehaviourId> behavioursOf() const {
        std::vector<BehaviourId> result;
        for (const auto& b : scene_.getTopology().behaviours().get<Sequence>()) {
            if (dynamic_cast<const B*>(&*b) != nullptr) result.push_back(b->id);
        }
        return result;
    }
    // Objects whose Transform places them through an existing animated position.
    std::vector<ObjectId> draggable() const {
        std::vector<ObjectId> result;
        const auto& topology = scene_.getTopology();
        const auto& data = topology.data().get<domain::index::byId>();
        for (const auto& b : topology.behaviours().get<Sequence>()) {
            const auto* transform = dynamic_cast<const model::behaviour::Transform*>(&*b);
            if (transform == nullptr) continue;
            const auto found = data.find(transform->global_position);
            if (found != data.end() && found->mode == model::Data::Mode::Animation && found->type == kVector3) {
                result.push_back(b->objectId);
            }
        }
        return result;
    }

    // --- the scene every run starts from
    void addObjectWithTransform(Session& s, const std::string& name) {
        const ObjectId id = newId<ObjectId>();
        SceneModelEditor(s).addObject(name, scene_.getTopology().hierarchyUpdate().root_group_id, id);
        SceneDataEditor data(s);
        const auto position = data.addData(id, "position", model::Data::Mode::Animation,
                                           Eigen::Vector3f(smallFloat(), 0.f, 0.f), newId<DataId>());
        SceneBehaviourEditor behaviours(s);
        const auto transform = behaviours.addBehaviour(id, std::make_unique<model::behaviour::Transform>());
        behaviours.setBehaviourData(transform, "global_position", position.id);
    }

    void build() {
        layerIds_ = {newGuid(), newGuid()};
        scene_.inSession("Setup", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            // The tree built here replaces the default tree of a new scene.
            layers::Editor(tree).clear();
            tree.root_id = newGuid();
            layers::Folder root;
            root.header.id = tree.root_id;
            for (const Guid& id : layerIds_) root.insertChild(id, std::nullopt);
            tree.folders.emplace(tree.root_id, std::move(root));
            for (const Guid& id : layerIds_) {
                layers::Layer layer;
                layer.header.id = id;
                layer.header.parent = tree.root_id;
                layer.header.name = "Layer";
                layer.sections[0];
                layer.sections[kFrames - 1];
                tree.layers.insert(std::move(layer));
            }
        });
        scene_.inSession("Objects", [&](Session& s) {
            SceneModelEditor(s).initDefaultConstants();
            for (int i = 0; i < 3; ++i) addObjectWithTransform(s, fmt::format("object{}", i));
            SceneModelEditor(s).moveObjectsToLayer({objects().back()}, layerIds_[1]);
            SceneBehaviourEditor(s).addBehaviour(objects()[0], std::make_unique<scene_test::Probe>());
            const auto positions =
                data([](const model::Data& d) { return d.mode == model::Data::Mode::Animation && d.type == kVector3; });
            auto clusters = SceneDataEditor(s).getClusterEditor();
            const int a = clusters.addCluster({positions[0].id}, "first");
            const int b = clusters.addCluster({positions[1].id}, "second");
            clusters.bindClusters(a, b);
            s.takeSelector().apply_selection({objects()[0], objects()[1]}, objects()[1]);
        });
        scene_.getCommandManager().fullClear();
    }

    // --- the edits
    struct Named {
        std::string name;
        Edit edit;
    };

    Named randomEdit() {
        const auto objectIds = objects();
        const auto anyObject = [&] { return objectIds.empty() ? newId<ObjectId>() : pick(objectIds); };
        switch (below(31)) {
            case 0: {
                const std::string name = fmt::format("added{}", rng_() % 100);
                return {"add object", [this, name](Session& s) { addObjectWithTransform(s, name); }};
            }
            case 1:
                return {"add bare object", [this, id = newId<ObjectId>()](Session& s) {
                            SceneModelEditor(s).addObject("bare", scene_.getTopology().hierarchyUpdate().root_group_id,
                                                          id);
                        }};
            case 2:
                return {"delete object", [id = anyObject(), close = chance(50)](Session& s) {
                            SceneModelEditor(s).deleteObjects({id}, close);
                        }};
            case 3:
                return {"rename object", [id = anyObject(), name = fmt::format("renamed{}", rng_() % 100)](Session& s) {
                            SceneModelEditor(s).setObjectName(id, name);
                        }};
            case 4:
                return {"retype object", [id = anyObject(), name = fmt::format("Type{}", rng_() % 5)](Session& s) {
                            SceneModelEditor(s).setObjectTypeName(id, name);
                        }};
            case 5:
                return {"move object to layer", [id = anyObject(), layer = pick(layerIds_)](Session& s) {
                            SceneModelEditor(s).moveObjectsToLayer({id}, layer);
                        }};
            case 6: {
                const auto mode = chance(50) ? model::Data::Mode::Static : model::Data::Mode::Animation;
                return {"add data", [id = anyObject(), mode, value = valueOfType(below(model::data_value_type_count)),
                                     dataId = newId<DataId>(), name = fmt::format("data{}", rng_() % 100)](Session& s) {
                            SceneDataEditor(s).addData(id, name, mode, value, dataId);
                        }};
            }
            case 7: {
                const auto stored = data([](const model::Data& d) { return d.mode != model::Data::Mode::Temporary; });
                if (stored.empty()) break;
                const auto& d = pick(stored);
                if (d.mode == model::Data::Mode::Animation && chance(60)) {
                    return {"set data value at a frame",
                            [id = d.id, frame = below(kFrames), value = valueOfType(d.type)](Session& s) {
                                SceneDataEditor(s).setDataValue(id, frame, value);
                            }};
                }
                return {"set data value", [id = d.id, value = valueOfType(d.type)](Session& s) {
                            SceneDataEditor(s).setDataValue(id, value);
                        }};
            }
            case 8: {
                const auto all = data();
                if (all.empty()) break;
                return {"rename data", [id = pick(all).id, name = fmt::format("name{}", rng_() % 100)](Session& s) {
                            SceneDataEditor(s).setDataName(id, name);
                        }};
            }
            case 9: {
                const auto all = data();
                if (all.empty()) break;
                return {"delete data", [id = pick(all).id, clear = chance(50)](Session& s) {
                            SceneDataEditor(s).deleteData(id, clear);
                        }};
            }
            case 10:
                return {"add setting",
                        [id = newId<SettingId>(), name = fmt::format("setting{}", rng_() % 100),
                         value = chance(50) ? model::Setting::Value(chance(50))
                                            : model::Setting::Value(static_cast<std::int8_t>(rng_() % 9))](Session& s) {
                            SceneDataEditor(s).addConstantSetting(name, value, id);
                        }};
            case 11: {
                const auto all = settings();
                if (all.empty()) break;
                const auto& setting = pick(all);
                const model::Setting::Value value = setting.type == 0
                                                        ? model::Setting::Value(chance(50))
                                                        : model::Setting::Value(static_cast<std::int8_t>(rng_() % 9));
                if (setting.mode == model::Setting::Mode::Animation) {
                    return {"set animated setting", [id = setting.id, frame = below(kFrames), value](Session& s) {
                                SceneDataEditor(s).setSettingValue(id, frame, value);
                            }};
                }
                return {"set setting",
                        [id = setting.id, value](Session& s) { SceneDataEditor(s).setSettingValue(id, value); }};
            }
            case 12: {
                const auto all = settings();
                if (all.empty()) break;
                return {"delete setting", [id = pick(all).id, clear = chance(50)](Session& s) {
                            SceneDataEditor(s).deleteSetting(id, clear);
                        }};
            }
            case 13: {
                switch (below(3)) {
                    case 0:
                        return {"add behaviour", [id = anyObject(), behaviourId = newId<BehaviourId>()](Session& s) {
                                    auto probe = std::make_unique<scene_test::Probe>();
                                    probe->id = behaviourId;
                                    SceneBehaviourEditor(s).addBehaviour(id, std::move(probe));
                                }};
                    case 1:
                        return {"add camera", [id = anyObject()](Session& s) {
                                    SceneBehaviourEditor(s).addBehaviour(id,
                                                                         std::make_unique<model::behaviour::Camera>());
                                }};
                    default:
                        return {"add behaviour by name",
                                [id = anyObject(), behaviourId = newId<BehaviourId>()](Session& s) {
                                    SceneBehaviourEditor(s).addBehaviour(id, "Camera", behaviourId);
                                }};
                }
            }
            case 14: {
                const auto probes = behavioursOf<scene_test::Probe>();
                if (probes.empty()) break;
                const BehaviourId probe = pick(probes);
                const auto floats = data([](const model::Data& d) { return d.type == kFloat; });
                const auto vectors = data([](const model::Data& d) { return d.type == kVector3; });
                switch (below(5)) {
                    case 0:
                        return {"edit behaviour text",
                                [probe, text = fmt::format("label{}", rng_() % 100)](Session& s) {
                                    SceneBehaviourEditor(s).setBehaviourString(probe, "label", text);
                                }};
                    case 1:
                        return {"edit behaviour object", [probe, id = anyObject()](Session& s) {
                                    SceneBehaviourEditor(s).setBehaviourModelObject(probe, "target", id);
                                }};
                    case 2:
                        if (floats.empty()) break;
                        return {"edit behaviour data", [probe, id = pick(floats).id](Session& s) {
                                    SceneBehaviourEditor(s).setBehaviourData(probe, "gain", id);
                                }};
                    case 3:
                        if (vectors.empty()) break;
                        return {"edit behaviour range", [probe, id = pick(vectors).id](Session& s) {
                                    SceneBehaviourEditor(s).addBehaviourDataToRange(probe, "points", id);
                                }};
                    default:
                        return {"hide behaviour", [probe, hidden = chance(50)](Session& s) {
                                    SceneBehaviourEditor(s).hideBehaviour(probe, hidden);
                                }};
                }
                break;
            }
            case 15: {
                std::vector<BehaviourId> all;
                for (const auto& b : scene_.getTopology().behaviours().get<Sequence>()) {
                    all.push_back(b->id);
                }
                if (all.empty()) break;
                return {"delete behaviour",
                        [id = pick(all)](Session& s) { SceneBehaviourEditor(s).deleteBehaviour(id); }};
            }
            case 16: {
                std::unordered_set<domain::scene::Entity3d_id> ids;
                const std::size_t count = below(std::min<std::size_t>(objectIds.size(), 3) + 1);
                for (std::size_t i = 0; i < count; ++i) ids.insert(pick(objectIds));
                domain::scene::Entity3d_id pivot;
                if (!ids.empty() && chance(50)) pivot = *ids.begin();
                return {"select objects", [ids, pivot](Session& s) { s.takeSelector().apply_selection(ids, pivot); }};
            }
            case 17: {
                if (chance(30)) return {"clear selection", [](Session& s) { s.takeSelector().clearSelection(); }};
                return {"select pivot", [id = domain::scene::Entity3d_id(anyObject())](Session& s) {
                            s.takeSelector().selectPivot(id, std::nullopt);
                        }};
            }
            case 18: {
                std::vector<Guid> ids;
                if (chance(70)) ids.push_back(pick(layerIds_));
                const std::uint64_t frame = below(kFrames);
                return {"select cells", [ids, frame](Session& s) {
                            s.takeLayersSelector().setSelection(
                                layers::index::IndicesContainer(ids, layers::index::FramesIndices{frame}));
                        }};
            }
            case 19: {
                const auto positions =
                    data([](const model::Data& d) { return d.mode == model::Data::Mode::Animation; });
                if (positions.empty()) break;
                return {"add cluster",
                        [id = pick(positions).id, name = fmt::format("cluster{}", rng_() % 10)](Session& s) {
                            SceneDataEditor(s).getClusterEditor().addCluster({id}, name);
                        }};
            }
            case 20: {
                const auto count = static_cast<int>(scene_.getTopology().dataClusters().names.size());
                if (count == 0) break;
                const int a = static_cast<int>(below(count));
                const int b = static_cast<int>(below(count));
                switch (below(3)) {
                    case 0:
                        return {"bind clusters",
                                [a, b](Session& s) { SceneDataEditor(s).getClusterEditor().bindClusters(a, b); }};
                    case 1:
                        return {"rename cluster", [a, name = fmt::format("renamed{}", rng_() % 10)](Session& s) {
                                    SceneDataEditor(s).getClusterEditor().setClusterName(a, name);
                                }};
                    default:
                        return {"remove cluster",
                                [a](Session& s) { SceneDataEditor(s).getClusterEditor().removeCluster(a); }};
                }
            }
            case 21: {
                switch (below(3)) {
                    case 0:
                        return {"add description", [name = fmt::format("description{}", rng_() % 10)](Session& s) {
                                    SceneDataEditor(s).addCustomDescription(name, "{}");
                                }};
                    default: {
                        std::vector<model::descriptions::DescriptionId> custom;
                        for (const auto& d : scene_.getDescriptionStorage().getDescriptions()) {
                            if (d.type == model::descriptions::Description::Type::Custom) custom.push_back(d.id);
                        }
                        if (custom.empty()) break;
                        if (chance(50)) {
                            return {"remove description", [id = pick(custom)](Session& s) {
                                        SceneDataEditor(s).removeCustomDescription(id);
                                    }};
                        }
                        return {"change description",
                                [id = pick(custom), value = fmt::format("[{}]", rng_() % 10)](Session& s) {
                                    SceneDataEditor(s).changeCustomDescriptionValue(id, value);
                                }};
                    }
                }
                break;
            }
            case 22:
                return {"change frame in session", [frame = below(kFrames)](Session& s) { s.setCurrentFrame(frame); }};
            case 23:
            case 24:
            case 25:
            case 26:
            case 27:
                return layersEdit();
            case 28:
                return assetEdit();
            case 29:
                return updateEditorEdit(anyObject());
            default:
                return {"change values and selection", [this, id = anyObject(), frame = below(kFrames)](Session& s) {
                            s.setCurrentFrame(frame);
                            s.takeSelector().apply_selection({id}, domain::scene::Entity3d_id());
                            const auto all =
                                data([](const model::Data& d) { return d.mode == model::Data::Mode::Static; });
                            if (!all.empty())
                                SceneDataEditor(s).setDataValue(all.front().id, valueOfType(all.front().type));
                        }};
        }
        return {"change frame in session", [frame = below(kFrames)](Session& s) { s.setCurrentFrame(frame); }};
    }

    // --- rig graph edits through the update editor over the session
    Named updateEditorEdit(const ObjectId& id) {
        return {"update editor edit", [id, which = below(5), value = smallFloat(), pickSeed = rng_()](Session& s) {
                    namespace ue = domain::update_editor;
                    ue::UpdateEditorSceneProvider provider(s);
                    ue::UpdateEditor editor(provider);
                    auto rig = std::dynamic_pointer_cast<ue::Object>(editor.getNodeById(id))->rootGroup();
                    if (which == 0) {
                        auto group = std::dynamic_pointer_cast<ue::UpdateGroup>(rig->createGroup("edited"));
                        auto pin = group->addInput("in");
                        auto copy = group->createRegularFunction("copy", "CopyFloat");
                        auto a = rig->createRegularData("a", value, model::Data::Mode::Animation);
                        auto b = group->createRegularData("b", 0.0f, model::Data::Mode::Animation);
                        a->output()->connect(pin);
                        pin->otherSide()->connect(copy->input("in"));
                        copy->output("result")->connect(b->input());
                    } else if (which == 1) {
                        if (auto found = rig->nodeDeep("copy")) found->setName("renamed");
                    } else if (which == 2) {
                        if (auto group = rig->nodeWithTypeDeep<ue::UpdateGroup>("edited"))
                            editor.deleteNode(group->id());
                    } else {
                        // Some of the rig's members, picked in their stored order, and now and then a
                        // fictive node, which stays, go into a new group; then, in one of two edits,
                        // the first group met in the rig is dissolved.
                        std::mt19937 picks(static_cast<std::uint32_t>(pickSeed));
                        ue::Group::Nodes chosen;
                        for (const auto& member : rig->getGroup().nodes.get<domain::index::Sequence>()) {
                            if (picks() % 2 == 0) chosen.insert(editor.getNodeById(member));
                        }
                        if (picks() % 4 == 0) chosen.insert(rig->constantDatas());
                        rig->group(chosen, "grouped");
                        if (which == 4) {
                            editor.ungroup(std::dynamic_pointer_cast<ue::Group>(
                                rig->deepFindNode([](const std::shared_ptr<ue::Node>& node) {
                                    return std::holds_alternative<hu::GroupId>(node->id());
                                })));
                        }
                    }
                }};
    }

    // --- copy and paste: a copy of one object (and a new mesh asset) pasted into the default
    // or the selected layer
    Named pasteEdit() {
        const auto objectIds = objects();
        if (objectIds.empty()) return {"change frame in session", [](Session& s) { s.setCurrentFrame(0); }};
        return {"paste a copy of an object",
                [this, id = pick(objectIds), selected = chance(50),
                 asset = newId<common::GenericId<domain::scene::assets::Asset>>()](Session& s) {
                    const auto ids = domain::scene::findParts(scene_.getTopology(), id);
                    auto piece = domain::scene::copyParts(scene_, ids, {hu::NodeId(id)}, std::nullopt);
                    auto mesh = std::make_shared<domain::scene::assets::Mesh>();
                    mesh->id = asset;
                    piece.assets.add(mesh);
                    const domain::scene::PasteTarget target{s.takeTopology(),           s.takeStatics(),
                                                            s.takeAnimation(true),      s.takeSettings(),
                                                            s.takeDescriptionStorage(), s.takeLayers(true)};
                    domain::scene::pasteToSelectedLayer(target, s.takeAssetsManager(), piece,
                                                        selected ? &scene_.getLayersSelector() : nullptr);
                }};
    }

    // --- rig graph edits, through the topology the session takes and the model editor
    using RigTree = domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>;
    const hu::HierarchyUpdate& rig() const { return scene_.getTopology().hierarchyUpdate(); }
    static hu::HierarchyUpdate& rigOf(Session& s) { return s.takeTopology().hierarchyUpdate(); }

    std::vector<hu::GroupId> rigGroups() const {
        std::vector<hu::GroupId> result;
        for (const auto& g : rig().groups.get<Sequence>()) result.push_back(g.id);
        return result;
    }
    // Groups that are neither the graph's root nor an object's root: the ones an edit may remove.
    std::vector<hu::GroupId> innerGroups() const {
        std::vector<hu::GroupId> result;
        for (const auto& id : rigGroups()) {
            if (id != rig().root_group_id && !rig().objectIdIfRootUpdate(id)) result.push_back(id);
        }
        return result;
    }
    std::vector<hu::HyperedgeId> rigFunctions() const {
        std::vector<hu::HyperedgeId> result;
        for (const auto& f : rig().regular_functions.get<Sequence>()) result.push_back(f.hyperedge_id);
        return result;
    }
    std::vector<hu::SettingFunctionId> rigSettingFunctions() const {
        std::vector<hu::SettingFunctionId> result;
        for (const auto& f : rig().setting_functions.get<Sequence>()) result.emplace_back(f.id);
        return result;
    }
    std::vector<hu::Connection> rigConnections() const {
        return {rig().connections.get<Sequence>().begin(), rig().connections.get<Sequence>().end()};
    }
    // Attributes that produce (outputs) or consume (inputs) a value, of every kind the scene holds.
    std::vector<hu::AttributeId> rigAttributes(bool outputs) {
        std::vector<hu::AttributeId> result;
        for (const auto& id : rigFunctions())
            result.emplace_back(hu::RegularFunctionAttributeId{id, outputs ? "result" : "in"});
        for (const auto& id : rigSettingFunctions()) result.emplace_back(hu::SettingFunctionAttributeId{id, 0, 0});
        for (const auto& g : rig().groups.get<Sequence>()) {
            for (const auto& port : g.inputs.get<Sequence>()) result.emplace_back(hu::GroupAttributeId{g.id, port.id});
            for (const auto& port : g.outputs.get<Sequence>()) result.emplace_back(hu::GroupAttributeId{g.id, port.id});
        }
        for (const auto& d : data()) {
            if (d.objectId.isNull() && outputs) {
                result.emplace_back(hu::ConstantDataAttributeId{hu::ConstantDatasId{pick(rigGroups()).guid()}, d.id});
            } else if (!d.objectId.isNull() && chance(20)) {
                result.emplace_back(hu::RegularDataAttributeId{d.id});
            }
        }
        if (outputs && chance(10)) {
            result.emplace_back(hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{pick(rigGroups()).guid()},
                                                                hu::ExternalProperty::IsKey});
        }
        return result;
    }

    Named rigEdit() {
        const auto groups = rigGroups();
        const auto functions = rigFunctions();
        const auto settingFunctions = rigSettingFunctions();
        const auto connections = rigConnections();
        switch (below(12)) {
            case 0: {
                // A float copy between two new temporary data of one object: the update it makes
                // is valid, so the edit commits.
                const auto objectIds = objects();
                if (objectIds.empty()) break;
                hu::RegularFunction f(fmt::format("function{}", rng_() % 100), newId<hu::HyperedgeId>(), "CopyFloat");
                const DataId in = newId<DataId>(), out = newId<DataId>();
                f.input = {"", std::vector<RigTree>{{"in", domain::scene::rig_node::Leaf{in, kFloat}}}};
                f.output = {"", std::vector<RigTree>{{"result", domain::scene::rig_node::Leaf{out, kFloat}}}};
                return {"add rig function", [f, in, out, owner = pick(objectIds), group = pick(groups)](Session& s) {
                            SceneDataEditor data(s);
                            data.addData(owner, "rig in", model::Data::Mode::Temporary, 0.f, in);
                            data.addData(owner, "rig out", model::Data::Mode::Temporary, 0.f, out);
                            auto& graph = rigOf(s);
                            graph.regular_functions.insert(f);
                            graph.setNodeToGroup(group, f.hyperedge_id);
                        }};
            }
            case 1: {
                // "Not" of the group's key frame flag.
                hu::SettingFunction f;
                f.id = newGuid();
                f.name = "not";
                f.function_name = "Not";
                f.inputs = {{"a", std::size_t{0}, -1}};
                f.outputs = {{"out", std::size_t{0}, -1}};
                f.output_ids = {newGuid()};
                return {"add rig setting function", [f, group = pick(groups)](Session& s) {
                            auto& graph = rigOf(s);
                            graph.setting_functions.insert(f);
                            graph.setNodeToGroup(group, hu::SettingFunctionId(f.id));
                            graph.addConnection({hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{group.guid()},
                                                                                 hu::ExternalProperty::IsKey},
                                                 hu::SettingFunctionAttributeId{hu::SettingFunctionId(f.id), 0, 0}});
                        }};
            }
            case 2:
                return {"add rig group", [id = newId<hu::GroupId>(), parent = pick(groups)](Session& s) {
                            auto& graph = rigOf(s);
                            graph.newGroup("group", id);
                            graph.setNodeToGroup(parent, id);
                        }};
            case 3:
                return {"add rig group port", [group = pick(groups), port = newGuid(), input = chance(50)](Session& s) {
                            rigOf(s).modify(group, [&](hu::Group& g) {
                                auto& side = input ? g.inputs : g.outputs;
                                side.get<Sequence>().push_back({port, to_string(port)});
                            });
                        }};
            case 4:
            case 5: {
                const auto sources = rigAttributes(true);
                const auto destinations = rigAttributes(false);
                if (sources.empty() || destinations.empty()) break;
                std::vector<hu::Connection> added;
                for (std::size_t i = 0, n = 1 + below(3); i < n; ++i)
                    added.push_back({pick(sources), pick(destinations)});
                return {"connect", [added](Session& s) { rigOf(s).addConnections(added); }};
            }
            case 6: {
                if (connections.empty()) break;
                const hu::Connection c = pick(connections);
                switch (below(6)) {
                    case 0:
                        return {"remove connection", [c](Session& s) { rigOf(s).removeConnection(c); }};
                    case 1:
                        return {"remove connections of an attribute",
                                [c](Session& s) { rigOf(s).removeConnectionsWithAttribute(c.source); }};
                    case 2:
                        return {"remove connections into an attribute", [c](Session& s) {
                                    rigOf(s).removeConnectionsWithAttribute(c.destination, common::Direction::In);
                                }};
                    case 3:
                        return {"remove connections of a node",
                                [node = hu::toNodeId(c.destination)](Session& s) { rigOf(s).removeConnections(node); }};
                    case 4:
                        return {"remove connections of nodes", [c](Session& s) {
                                    rigOf(s).removeConnections(
                                        std::unordered_set<hu::NodeId, hu::NodeIdHash>{hu::toNodeId(c.source)});
                                }};
                    default:
                        return {"remove listed connections",
                                [c](Session& s) { rigOf(s).removeConnections(std::unordered_set<hu::Connection>{c}); }};
                }
            }
            case 7: {
                if (connections.empty()) break;
                // May take an existing connection's place: refused, the session cancelled.
                const auto destinations = rigAttributes(false);
                if (destinations.empty()) break;
                return {"modify connection", [c = pick(connections), to = pick(destinations)](Session& s) {
                            rigOf(s).modifyConnections({c}, [&](hu::Connection& edited) { edited.destination = to; });
                        }};
            }
            case 8: {
                if (!functions.empty() && chance(60)) {
                    if (chance(30)) {
                        return {"remove rig node and connections", [id = pick(functions)](Session& s) {
                                    rigOf(s).removeNodeAndConnections(id, hu::GroupId());
                                }};
                    }
                    return {"remove rig function",
                            [id = pick(functions)](Session& s) { rigOf(s).removeRegularFunction(id); }};
                }
                if (settingFunctions.empty()) break;
                return {"remove rig setting function",
                        [id = pick(settingFunctions)](Session& s) { rigOf(s).removeSettingFunction(id); }};
            }
            case 9: {
                const auto inner = innerGroups();
                if (inner.empty()) break;
                return {"remove rig group", [id = pick(inner)](Session& s) { rigOf(s).removeGroupAndConnections(id); }};
            }
            case 10: {
                const bool fail = chance(20);
                const auto name = fmt::format("edited{}", rng_() % 100);
                const hu::Position position = Eigen::Vector2i(static_cast<int>(below(50)), static_cast<int>(below(50)));
                const auto maybeFail = [fail] {
                    if (fail) throw std::runtime_error("change refused on purpose");
                };
                switch (below(5)) {
                    case 0:
                        if (functions.empty()) break;
                        return {"modify rig function", [id = pick(functions), name, position, maybeFail](Session& s) {
                                    rigOf(s).modify(id, [&](hu::RegularFunction& f) {
                                        f.name = name;
                                        f.position = position;
                                        maybeFail();
                                    });
                                }};
                    case 1:
                        if (settingFunctions.empty()) break;
                        return {"modify rig setting function",
                                [id = pick(settingFunctions), name, maybeFail](Session& s) {
                                    rigOf(s).modify(id, [&](hu::SettingFunction& f) {
                                        f.name = name;
                                        f.inputs.front().array_size = -1;
                                        maybeFail();
                                    });
                                }};
                    case 2:
                        return {"modify rig group", [id = pick(groups), name, position, maybeFail](Session& s) {
                                    rigOf(s).modify(id, [&](hu::Group& g) {
                                        g.name = name;
                                        g.inPosition = position;
                                        maybeFail();
                                    });
                                }};
                    case 3: {
                        const auto all = data();
                        if (all.empty()) break;
                        // A layout record of a data node, placed first when it has none.
                        return {"modify rig data", [d = pick(all), position, maybeFail](Session& s) {
                                    auto& graph = rigOf(s);
                                    hu::RegularData record;
                                    static_cast<model::Data&>(record) = d;
                                    graph.datas.insert(record);
                                    graph.modify(d.id, [&](hu::RegularData& r) {
                                        r.position = position;
                                        maybeFail();
                                    });
                                }};
                    }
                    default: {
                        const auto all = settings();
                        if (all.empty()) break;
                        return {"modify rig setting", [setting = pick(all), position, maybeFail](Session& s) {
                                    auto& graph = rigOf(s);
                                    hu::SettingData record;
                                    static_cast<model::Setting&>(record) = setting;
                                    graph.settings.insert(record);
                                    graph.modify(setting.id, [&](hu::SettingData& r) {
                                        r.position = position;
                                        maybeFail();
                                    });
                                }};
                    }
                }
                break;
            }
            default: {
                const auto objectIds = objects();
                if (objectIds.empty()) break;
                // Close the object's outputs towards the rest of the graph, then delete it.
                return {"delete object closing its outputs",
                        [id = pick(objectIds)](Session& s) { SceneModelEditor(s).deleteObjects({id}, true); }};
            }
        }
        return {"add rig group", [id = newId<hu::GroupId>(), parent = pick(groups)](Session& s) {
                    auto& graph = rigOf(s);
                    graph.newGroup("group", id);
                    graph.setNodeToGroup(parent, id);
                }};
    }

    // Items of the current tree, folders and layers.
    std::vector<Guid> treeFolders() const {
        std::vector<Guid> ids;
        for (const auto& [id, folder] : scene_.get_layers().folders) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<Guid> treeLayers() const {
        std::vector<Guid> ids;
        for (const auto& [id, layer] : scene_.get_layers().layers.layerById) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Edits of the layer tree, its sections, cycles and selection through the layers editor.
    // --- asset edits, through the manager the session takes: assets are added, erased and
    // replaced (never changed in place), links set and erased
    std::vector<AssetId> assetIds() const {
        std::vector<AssetId> result;
        for (const auto& [id, asset] : scene_.getAssetsManager().assets) result.push_back(id);
        std::sort(result.begin(), result.end());
        return result;
    }
    std::shared_ptr<domain::scene::assets::Texture> randomTexture(const AssetId& id) {
        auto texture = std::make_shared<domain::scene::assets::Texture>(
            std::vector<std::uint8_t>(1 + below(8), static_cast<std::uint8_t>(rng_())),
            fmt::format("texture {}", rng_() % 1000), "material");
        texture->id = id;
        return texture;
    }

    Named assetEdit() {
        const auto ids = assetIds();
        const std::size_t kind = ids.empty() ? 0 : below(4);
        switch (kind) {
            case 1:
                return {"erase asset", [id = pick(ids)](Session& s) { s.takeAssetsManager().erase({id}); }};
            case 2:
                return {"replace asset", [texture = randomTexture(pick(ids))](Session& s) {
                            auto& assets = s.takeAssetsManager();
                            assets.erase({texture->id});
                            assets.add(texture->clone());
                        }};
            case 3:
                if (chance(50)) {
                    return {"link asset", [id = pick(ids), file = fmt::format("file{}.bin", rng_() % 100)](Session& s) {
                                s.takeAssetsManager().links[id] = file;
                            }};
                }
                return {"unlink asset", [id = pick(ids)](Session& s) { s.takeAssetsManager().links.erase(id); }};
            default:
                return {"add asset", [texture = randomTexture(newId<AssetId>())](Session& s) {
                            s.takeAssetsManager().add(texture->clone());
                        }};
        }
    }

    Named layersEdit() {
        const auto folders = treeFolders();
        const auto layerIds = treeLayers();
        if (folders.empty() || layerIds.empty())
            return {"select default layer", [](Session& s) { s.takeLayersSelector().selectDefault(); }};
        const Guid folder = pick(folders);
        const Guid layer = pick(layerIds);
        const std::uint64_t frame = below(kFrames);
        switch (below(10)) {
            case 0:
                return {"create layer",
                        [folder](Session& s) { layers::Editor(s.takeLayers(true)).createLayer("new", folder, 0); }};
            case 1:
                return {"create folder", [folder](Session& s) {
                            layers::Editor(s.takeLayers(true)).createFolder("folder", folder, true);
                        }};
            case 2:
                return {"delete empty layers and folders", [](Session& s) {
                            layers::Editor editor(s.takeLayers(true));
                            editor.deleteEmptyLayers();
                            editor.deleteEmptyFolders();
                        }};
            case 3:
                return {"move layer",
                        [layer, folder](Session& s) { layers::Editor(s.takeLayers(true)).moveItem(layer, folder, 0); }};
            case 4:
                return {"lock item", [folder, locked = chance(50)](Session& s) {
                            layers::Editor(s.takeLayers(true)).setLockedForItem(locked, folder);
                        }};
            case 5:
                return {"toggle keys", [layer, frame, last = frame + below(3)](Session& s) {
                            layers::Editor(s.takeLayers(true))
                                .addOrRemoveKeys(layers::index::IndicesContainer({layer}, frame, last));
                        }};
            case 6:
                return {"fix or key at a frame", [layer, frame, key = chance(50)](Session& s) {
                            auto& tree = s.takeLayers(true);
                            tree.layers.at(layer).sections.at(0).interval.interpolation =
                                domain::GeneralInterpolatorType::LINEAR;
                            layers::Editor(tree).setFixedInterpolationOrKeyIfNeed(layer, frame, key);
                        }};
            case 7:
                return {"select cells completed", [ids = std::vector<Guid>{layer}, frame](Session& s) {
                            s.takeLayersSelector().setFullSelectionByParts(ids, frame, frame + 1);
                        }};
            case 8: {
                // Between two keys of the layer; the right inactive zone may reach past the last
                // key, so that only the cycle covers the frames there.
                std::vector<std::uint64_t> keys;
                for (const auto& [at, section] : scene_.get_layers().layers.at(layer).sections) keys.push_back(at);
                const std::uint64_t first = pick(keys);
                const std::uint64_t last = pick(keys);
                const std::uint64_t right = chance(60) ? last + 1 + below(6) : layers::kNoFrame;
                const bool offset = chance(30);
                return {"create cycle", [layer, first, last, right, offset](Session& s) {
                            auto& target = s.takeLayers(true).layers.at(layer);
                            layers::CyclesEditor cycles(target);
                            if (cycles.tryCreateCycle(first, last, offset) == nullptr) return;
                            if (right != layers::kNoFrame) cycles.changeInactiveParts(first, layers::kNoFrame, right);
                        }};
            }
            default:
                return {"rename item", [folder, name = fmt::format("named{}", rng_() % 10)](Session& s) {
                            layers::Editor(s.takeLayers(true)).setName(name, folder);
                        }};
        }
    }

    ea::Operation moveBy(const ObjectId& object, float offset, std::vector<unsigned long> frames) {
        ea::Operation op;
        op.forFrames(std::move(frames)).updateFor(scene_.getModelProcessor());
        op.withUpdate([object, offset](ea::UpdateContext& context) {
            auto editor = context.entityEditor();
            const domain::scene::Entity3d_id entity(object);
            auto p = std::get<Eigen::Vector3f>(editor.getValue(entity, ea::EntityDataType::Position));
            editor.setData(entity, ea::EntityDataType::Position, Eigen::Vector3f(p + Eigen::Vector3f(offset, 0, 0)));
        });
        return op;
    }
    std::vector<unsigned long> someFrames() {
        std::vector<unsigned long> frames;
        for (unsigned long f = 0; f < kFrames; ++f) {
            if (chance(40)) frames.push_back(f);
        }
        if (frames.empty()) frames.push_back(below(kFrames));
        return frames;
    }

    // --- running and checking
    SceneState captureNow() const { return SceneState::capture(scene_); }

    // The rig graph written as a scene file's "update" and read back in a session leaves the
    // whole scene as it was, evaluation included; only the history grows. The file keeps no
    // ports (they come from the node registries, with the stored array counts) and of a data
    // or setting node's record only its group and position, so what the edits wrote beyond
    // that, which the conversion never reads, is first made what the file gives back.
    void rigGraphFileRoundTrip() {
        lastEdit_ = "rig graph file round trip";
        scene_.inSession("As the file keeps the graph", [&](Session& s) {
            std::vector<hu::DataId> datas;
            for (const auto& d : rig().datas.get<Sequence>()) datas.push_back(d.id);
            for (const auto& id : datas) {
                rigOf(s).modify(id, [](hu::RegularData& r) {
                    hu::RegularData kept;
                    kept.id = r.id;
                    kept.group = r.group;
                    kept.position = r.position;
                    r = kept;
                });
            }
            std::vector<hu::SettingId> settingNodes;
            for (const auto& d : rig().settings.get<Sequence>()) settingNodes.push_back(d.id);
            for (const auto& id : settingNodes) {
                rigOf(s).modify(id, [](hu::SettingData& r) {
                    hu::SettingData kept;
                    kept.id = r.id;
                    kept.group = r.group;
                    kept.position = r.position;
                    r = kept;
                });
            }
            for (const auto& id : rigFunctions()) {
                rigOf(s).modify(id, [](hu::RegularFunction& f) {
                    for (auto* tree : {&f.input, &f.output}) {
                        domain::scene::rig_node::DFS_visit_mutable(
                            *tree, [](const std::string&, domain::scene::rig_node::Leaf& leaf) { leaf.id = {}; });
                    }
                });
            }
            for (const auto& id : rigSettingFunctions()) {
                rigOf(s).modify(id, [](hu::SettingFunction& f) {
                    const auto& registered = domain::setting_node::Factory::instance().at(f.function_name).description;
                    auto inputs = registered.inputs;
                    for (std::size_t i = 0; i < inputs.size() && i < f.inputs.size(); ++i) {
                        if (inputs[i].array_size >= 0 && f.inputs[i].array_size > 0) {
                            inputs[i].array_size = f.inputs[i].array_size;
                        }
                    }
                    f.inputs = std::move(inputs);
                    f.outputs = registered.outputs;
                });
            }
        });
        std::ostringstream out;
        {
            cereal::JSONOutputArchive archive(out);
            hu::saveUpdateMember(archive, rig());
        }
        SceneState wanted = captureNow();
        try {
            scene_.inSession("Read rig graph", [&](Session& s) {
                std::istringstream in(out.str());
                cereal::JSONInputArchive archive(in);
                hu::loadUpdateMember(archive, rigOf(s));
            });
        } catch (const std::exception& e) {
            ADD_FAILURE() << fmt::format("seed {}: the scene's rig graph does not read back: {}", seed_, e.what());
            failed = true;
            return;
        }
        const SceneState actual = captureNow();
        for (const char* key : {kExecutedCommandsKey, kUndoneCommandsKey}) {
            wanted.set(key, actual.entries().at(key));
        }
        if (actual != wanted) {
            ADD_FAILURE() << fmt::format("seed {}: the rig graph read back from its file changed the scene:\n", seed_)
                          << difference(wanted, actual);
            failed = true;
        }
    }

    SceneState expected(std::size_t point) const {
        SceneState state = points_[point];
        state.set(kUndoneCommandsKey, fmt::format("{}", points_.size() - 1 - point));
        return state;
    }

    bool expectAt(std::size_t point, const std::string& what) {
        const SceneState actual = captureNow();
        const SceneState wanted = expected(point);
        if (actual == wanted) return true;
        ADD_FAILURE() << fmt::format("seed {} step {} ({}): {}; state differs from history point {}:\n", seed_, step_,
                                     lastEdit_, what, point)
                      << difference(wanted, actual)
                      << fmt::format("reproduce with VK_RANDOM_SEED_FIRST={} VK_RANDOM_SEEDS=1", seed_);
        failed = true;
        return false;
    }

    // Records the outcome of something that may have pushed a command.
    bool settle(std::size_t pushedBefore, const std::string& what) {
        const std::size_t pushed = pushedCount_ - pushedBefore;
        if (pushed == 0) return expectAt(position_, what + " that changed nothing");
        const std::size_t executed = scene_.getCommandManager().getExecutedCommands().size();
        points_.resize(position_ + 1);
        if (executed == position_ + 1) {
            points_.push_back(captureNow());
            ++position_;
        } else if (executed == position_) {
            points_[position_] = captureNow();  // merged into the previous command
        } else {
            ADD_FAILURE() << fmt::format("seed {} step {} ({}): {} commands after {} at point {}", seed_, step_, what,
                                         executed, lastEdit_, position_);
            failed = true;
            return false;
        }
        return true;
    }

    void trace(const std::string& what) const {
        if (std::getenv("VK_RANDOM_TRACE") != nullptr) fmt::print(stderr, "seed {} step {}: {}\n", seed_, step_, what);
    }

    bool runEdit(const Named& named, bool cancel) {
        lastEdit_ = named.name + (cancel ? " (cancelled)" : "");
        trace(lastEdit_);
        const std::size_t before = pushedCount_;
        try {
            scene_.inSession(named.name, [&](Session& s) {
                named.edit(s);
                if (cancel) throw CancelEdit();
            });
        } catch (const std::exception&) {
            return expectAt(position_, "a cancelled or failed edit");
        }
        return settle(before, named.name);
    }

    bool drag() {
        const auto candidates = draggable();
        if (candidates.empty()) return true;
        const ObjectId object = pick(candidates);
        const bool commit = chance(60);
        lastEdit_ = commit ? "drag committed" : "drag rolled back";
        trace(lastEdit_);
        const std::size_t before = pushedCount_;
        try {
            ea::Strategy strategy(scene_, "Drag");
            strategy.activate();
            const std::size_t updates = below(3);
            for (std::size_t i = 0; i < updates; ++i) strategy.update(moveBy(object, smallFloat(), someFrames()));
            if (commit) {
                strategy.commit(moveBy(object, smallFloat(), someFrames()));
            } else {
                strategy.rollback();
            }
        } catch (const std::exception&) {
            return expectAt(position_, "a failed drag");
        }
        if (!commit) return expectAt(position_, lastEdit_);
        return settle(before, lastEdit_);
    }

    // --- additive layers: each operation is a command of its own, outside any session; the
    // session edits above then run in full mode while a stacked layer exists.
    bool runCommand(const std::string& name, const std::function<void()>& command) {
        lastEdit_ = name;
        trace(lastEdit_);
        const std::size_t before = pushedCount_;
        try {
            command();
        } catch (const std::exception&) {
            return expectAt(position_, "a refused " + name);
        }
        return settle(before, name);
    }

    bool additiveEdit() {
        auto& manager = scene_.getAdditiveLayersManagerNonConst();
        const int count = manager.getStackedLayersCount();
        // Indices one past either end now and then, which must be refused without a change.
        const auto index = [&] { return static_cast<int>(below(static_cast<std::size_t>(count) + 1)); };
        const auto anyIndex = [&] { return static_cast<int>(below(static_cast<std::size_t>(count) + 2)) - 1; };
        switch (count == 0 ? below(2) : below(12)) {
            case 0:
                return runCommand("add delta layer", [&] { manager.addStackedDeltaLayer(); });
            case 1:
                return runCommand("add override layer", [&] { manager.addStackedOverrideLayer(); });
            case 2:
                return runCommand("delete stacked layer", [&, i = index()] { manager.deleteStackedLayer(i); });
            case 3:
                return runCommand("swap stacked layers",
                                  [&, a = index(), b = index()] { manager.swapStackedLayers(a, b); });
            case 4:
                return runCommand("enable stacked layer", [&, i = index(), enabled = chance(50)] {
                    manager.setStackedLayerEnabled(enabled, i);
                });
            case 5:
                return runCommand("weight stacked layer", [&, i = index(), weight = below(5) / 4.0f] {
                    manager.setStackedLayerWeight(weight, i);
                });
            case 6:
                return runCommand("name stacked layer", [&, i = index(), name = fmt::format("layer{}", rng_() % 10)] {
                    manager.setStackedLayerName(name, i);
                });
            case 7:
                return runCommand("current layer", [&, i = anyIndex()] { manager.setCurrentLayerIndex(i); });
            case 8: {
                const auto tracks = treeLayers();
                if (tracks.empty()) return true;
                const Guid track = pick(tracks);
                const int layer = index();
                switch (below(3)) {
                    case 0:
                        return runCommand("set track weight", [&, layer, track, weight = below(5) / 4.0f] {
                            manager.setTrackWeight(layer, track, weight);
                        });
                    case 1:
                        return runCommand("unset track weight",
                                          [&, layer, track] { manager.unsetTrackWeight(layer, track); });
                    default:
                        return runCommand("switch track weight", [&, layer, track, enabled = chance(50)] {
                            manager.switchTrackWeight(layer, track, enabled);
                        });
                }
            }
            case 9:
                return runCommand("merge", [&] { manager.merge(); });
            case 10: {
                std::set<int> set;
                for (std::size_t i = 0, n = 1 + below(3); i < n; ++i) set.insert(anyIndex());
                return runCommand("merge some layers", [&, set] { manager.mergeParticularLayers(set); });
            }
            default:
                return runCommand("clear deltas",
                                  [&] { manager.clearDeltasAtCurrentLayerOnSelectedFramesAndTracks(); });
        }
    }

    // --- kv7 files: each load is a session of its own; a file or text that fails to read, or a
    // joint it cannot write, must leave everything as it was.
    bool kv7Edit() {
        const auto objectIds = objects();
        if (objectIds.empty()) return true;
        switch (below(4)) {
            case 0:
                return runEdit({"add kv7 joint",
                                [this, id = pick(objectIds), index = static_cast<int>(below(4))](Session& s) {
                                    SceneBehaviourEditor behaviours(s);
                                    auto joint = std::make_unique<model::behaviour::Joint>();
                                    joint->id = newId<common::GenericId<model::Behaviour>>();
                                    behaviours.addBehaviour(id, std::move(joint));
                                    SceneModelEditor editor(s);
                                    domain::scene::kv7_loader::createKv7Joint(editor, id, index);
                                }},
                               false);
            case 1: {
                std::string xml = "<BonesData><Bones>";
                for (const auto& object : scene_.getTopology().objects().get<domain::index::Sequence>()) {
                    if (chance(50)) xml += fmt::format("<Bone Name='{}' ID='{}'/>", object.name, below(6));
                }
                xml += chance(80) ? "</Bones></BonesData>" : "<Bone ID='1'/></Bones></BonesData>";
                return runCommand("load bones ids", [this, xml] {
                    std::istringstream in(xml);
                    domain::scene::kv7_loader::loadBonesId(in, scene_);
                });
            }
            default: {
                std::ostringstream out;
                const auto frames = scene_.get_animation().size();
                try {
                    domain::scene::kv7_loader::save(out, scene_, 0, frames - 1 - below(frames));
                } catch (const std::exception&) {
                    return expectAt(position_, "a refused kv7 save");
                }
                std::string bytes = out.str();
                if (chance(30)) bytes.resize(below(bytes.size()));
                return runCommand("load kv7 animation", [this, bytes] {
                    std::istringstream in(bytes);
                    domain::scene::kv7_loader::load(in, scene_, nullptr);
                });
            }
        }
    }

    bool edit() {
        if (chance(4)) return kv7Edit();
        if (chance(12)) return additiveEdit();
        if (chance(10)) return drag();
        if (chance(5)) {
            lastEdit_ = "change frame";
            trace(lastEdit_);
            const std::size_t before = pushedCount_;
            scene_.setCurrentFrame(below(kFrames));
            return settle(before, lastEdit_);
        }
        if (chance(15)) return runEdit(rigEdit(), false);
        if (chance(5)) return runEdit(pasteEdit(), false);
        return runEdit(randomEdit(), false);
    }

    bool undo() {
        if (position_ == 0) return true;
        trace(fmt::format("undo '{}' to point {}", scene_.getCommandManager().getExecutedCommands().front()->name,
                          position_ - 1));
        if (!scene_.getCommandManager().undo()) {
            ADD_FAILURE() << fmt::format("seed {} step {}: undo failed at point {}", seed_, step_, position_);
            failed = true;
            return false;
        }
        --position_;
        return expectAt(position_, "undo");
    }

    bool redo() {
        if (position_ + 1 >= points_.size()) return true;
        trace(fmt::format("redo '{}' to point {}", scene_.getCommandManager().getUndoneCommands().back()->name,
                          position_ + 1));
        if (!scene_.getCommandManager().redo()) {
            ADD_FAILURE() << fmt::format("seed {} step {}: redo failed at point {}", seed_, step_, position_);
            failed = true;
            return false;
        }
        ++position_;
        return expectAt(position_, "redo");
    }

    bool followUp() {
        switch (below(6)) {
            case 0:
            case 1: {
                const std::size_t count = 1 + below(3);
                for (std::size_t i = 0; i < count; ++i) {
                    if (!undo()) return false;
                }
                return true;
            }
            case 2: {
                if (!undo()) return false;
                return redo();
            }
            case 3: {
                const std::size_t count = 1 + below(3);
                for (std::size_t i = 0; i < count; ++i) {
                    if (!redo()) return false;
                }
                return true;
            }
            case 4:
                return runEdit(chance(15) ? rigEdit() : randomEdit(), true);
            default:
                return true;
        }
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    Scene scene_;
    boost::signals2::scoped_connection pushedConnection_ =
        scene_.getCommandManager().commandPushed.connect([this](const std::string&) { ++pushedCount_; });
    std::size_t pushedCount_ = 0;
    std::vector<Guid> layerIds_;
    std::vector<SceneState> points_;
    std::size_t position_ = 0;
    int step_ = 0;
    std::string lastEdit_ = "setup";
};

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 10);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kDefaultSeeds = 40;
#else
constexpr std::uint64_t kDefaultSeeds = 300;
#endif

// VK_RANDOM_SEEDS seeds from VK_RANDOM_SEED_FIRST; the default keeps a CI run near 30 s
// (a sanitizer build takes fewer). Run by hand with more; VK_RANDOM_TRACE=1 prints every
// step. The run stops after three failing seeds.
TEST(RandomHistoryTest, EveryPointOfHistoryIsRestoredExactly) {
    const std::uint64_t count = envNumber("VK_RANDOM_SEEDS", kDefaultSeeds);
    const std::uint64_t first = envNumber("VK_RANDOM_SEED_FIRST", 1);
    int failures = 0;
    for (std::uint64_t seed = first; seed < first + count && failures < 3; ++seed) {
        RandomHistory run(seed);
        run.run();
        if (run.failed) ++failures;
    }
}

}  // namespace
