#pragma once

// The 150-joint forward-kinematics rig the interpolation benchmarks and tests share: joint j
// has an Animation rotation, a local offset and a world matrix, world = parent world ·
// (offset, rotation); joints hang in chains of ten, each chain switched by "not" of a static
// setting that stays false.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/layer.h"
#include "scenecore/interpolation/update_fixture.h"

namespace fk_rig {

using namespace domain::scene;
using update_test::DataId;
using update_test::SettingId;
using Mode = model::Data::Mode;

constexpr int kJoints = 150;
constexpr int kChain = 10;

inline int parentOf(int joint) {
    if (joint == 0) return -1;
    return joint % kChain == 0 ? joint - kChain : joint - 1;
}

// "fk" (quaternion rotations) and "fk_euler" (Euler rotations): ports rotation, offset[,
// parent world] → world.
template <bool Euler>
struct Fk {
    int rotation = 0;
    int offset = 0;
    int parent = -1;
    int world = 0;

    static void invoke(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                       const rig_node::Rig_context&) {
        const auto& self = *static_cast<const Fk*>(state);
        const auto& in = source.at(Mode::Animation);
        const auto r = static_cast<std::size_t>(self.rotation);
        Eigen::Matrix4f local = Eigen::Matrix4f::Identity();
        if constexpr (Euler) {
            local.topLeftCorner<3, 3>() = model::values<math::Rotation>(in)[r].toRotationMatrix();
        } else {
            local.topLeftCorner<3, 3>() = model::values<Eigen::Quaternionf>(in)[r].toRotationMatrix();
        }
        local.topRightCorner<3, 1>() = model::values<Eigen::Vector3f>(in)[static_cast<std::size_t>(self.offset)];
        auto& worlds = model::values<Eigen::Matrix4f>(sink.at(Mode::Animation));
        worlds[static_cast<std::size_t>(self.world)] =
            self.parent < 0
                ? local
                : Eigen::Matrix4f(model::values<Eigen::Matrix4f>(in)[static_cast<std::size_t>(self.parent)] * local);
    }

    static rig_node::Rig_fn make(const model::Topology& topology, const rig_node::tree<rig_node::Leaf>& input,
                                 const rig_node::tree<rig_node::Leaf>& output, rig_node::Arena& allocator) {
        auto* fk = static_cast<Fk*>(allocator.resource()->allocate(sizeof(Fk), alignof(Fk)));
        new (fk) Fk{};
        const auto in = rig_node::flatten(input);
        const auto rank = [&](const DataId& id) {
            return static_cast<int>(model::access::type_rank::get(id, topology));
        };
        fk->rotation = rank(in.at(0).id);
        fk->offset = rank(in.at(1).id);
        if (in.size() > 2) fk->parent = rank(in[2].id);
        fk->world = rank(rig_node::flatten(output).at(0).id);
        return rig_node::Rig_fn{fk, &Fk::invoke};
    }
};

inline rig_node::Factory::Map fkNodes() {
    auto factory = update_test::testRigNodes();
    factory.emplace("fk", rig_node::Factory::Entry{{}, {}, &Fk<false>::make});
    factory.emplace("fk_euler", rig_node::Factory::Entry{{}, {}, &Fk<true>::make});
    return factory;
}

struct Options {
    int frames = 1000;
    // Euler rotations (math::Rotation) in place of quaternions.
    bool euler = false;
    // One model object per joint, each with its own description (the chain's switch sits
    // with its first joint); otherwise every joint on the fixture's object.
    bool objectPerJoint = false;
    // Keys every keyStep frames (BEZIER) and at the last frame; 0: keys at 0, 10 and the
    // last frame only.
    int keyStep = 0;
};

// The rig, its layers and an animation whose every frame holds smooth values. Functions are
// listed children first, so that ordering has to reverse them.
struct Rig {
    update_test::UpdateFixture base;
    Options options;
    std::vector<DataId> rotations, offsets, worlds;
    std::vector<common::GenericId<model::ModelObject>> objects;
    model::Update_descriptions descriptions;
    interpolation::Update update;
    model::Animation_frames frames;
    std::vector<std::byte> staticValues;

    explicit Rig(Options given = {}) : options(given) {
        auto& topology = base.topology;
        auto& layer = base.layers.layers.layerById.begin()->second;
        for (int j = 0; j < kJoints; ++j) {
            auto object = base.object;
            if (options.objectPerJoint) {
                object = common::GenericId<model::ModelObject>(Guid::generateGuid());
                topology.objects().insert({object, "J" + std::to_string(j), "Joint"});
                base.layers.layers.insertObjId(object, layer.header.id);
            }
            objects.push_back(object);
            const auto rotationType = options.euler ? model::data_value_index<math::Rotation>()
                                                    : model::data_value_index<Eigen::Quaternionf>();
            rotations.push_back(addData(object, "r" + std::to_string(j), rotationType));
            offsets.push_back(addData(object, "o" + std::to_string(j), model::data_value_index<Eigen::Vector3f>()));
            worlds.push_back(addData(object, "w" + std::to_string(j), model::data_value_index<Eigen::Matrix4f>()));
        }
        std::vector<model::Update_description> byJoint(static_cast<std::size_t>(kJoints));
        for (int j = 0; j < kJoints; ++j)
            byJoint[static_cast<std::size_t>(j)].object_id = objects[static_cast<std::size_t>(j)];
        std::vector<update_test::EdgeId> edges(kJoints);
        for (int j = kJoints - 1; j >= 0; --j) {
            const auto u = static_cast<std::size_t>(j);
            std::vector<DataId> in{rotations[u], offsets[u]};
            if (parentOf(j) >= 0) in.push_back(worlds[static_cast<std::size_t>(parentOf(j))]);
            const update_test::EdgeId id(Guid::generateGuid());
            byJoint[u].hypergraph_edges.push_back(
                {id, options.euler ? "fk_euler" : "fk", update_test::ports(in), update_test::ports({worlds[u]}), "f"});
            edges[u] = id;
        }
        for (int chain = 0; chain < kJoints / kChain; ++chain) {
            auto& owner = byJoint[static_cast<std::size_t>(chain * kChain)];
            model::Setting free;
            free.id = SettingId(Guid::generateGuid());
            free.name = "free" + std::to_string(chain);
            free.objectId = owner.object_id;
            free.mode = model::Setting::Mode::Static;
            topology.settings().insert(free);
            const SettingId on(Guid::generateGuid());
            owner.setting_edges.push_back({"not", {free.id}, {on}, {}});
            owner.setting_leaves.push_back(
                {on, std::vector<update_test::EdgeId>(edges.begin() + chain * kChain,
                                                      edges.begin() + (chain + 1) * kChain)});
        }
        if (options.objectPerJoint) {
            descriptions.get<domain::index::Sequence>().push_back(base.description);
            for (auto& description : byJoint) descriptions.get<domain::index::Sequence>().push_back(description);
        } else {
            auto& mine = base.description;
            for (auto& description : byJoint) {
                mine.hypergraph_edges.insert(mine.hypergraph_edges.end(), description.hypergraph_edges.begin(),
                                             description.hypergraph_edges.end());
                mine.setting_edges.insert(mine.setting_edges.end(), description.setting_edges.begin(),
                                          description.setting_edges.end());
                mine.setting_leaves.insert(mine.setting_leaves.end(), description.setting_leaves.begin(),
                                           description.setting_leaves.end());
            }
            descriptions.get<domain::index::Sequence>().push_back(mine);
        }
        base.rigNodes = fkNodes();
        update = interpolation::generate_update(topology, descriptions, {}, base.rigNodes, base.settingNodes);

        const int count = options.frames;
        // A last key at the last frame, so that every frame lies inside the animation.
        auto& sections = layer.sections;
        const auto pattern = sections.at(10);
        if (options.keyStep > 0) {
            for (int f = 0; f < count; f += options.keyStep) key(f, pattern);
        }
        key(count - 1, pattern);
        const auto prototype = model::animation_frame_prototype(topology);
        for (int f = 0; f < count; ++f) {
            auto frame = prototype;
            for (int j = 0; j < kJoints; ++j) setPose(frame, j, f, 0.f);
            frames.push_back(std::move(frame));
        }
        staticValues.assign(static_cast<std::size_t>(update.settings.count(interpolation::Setting::Type::Static)),
                            std::byte{0});
        base.statics = model::statics_prototype(topology);
    }

    layers::Layer& layer() { return base.layers.layers.layerById.begin()->second; }

    void key(int f, const layers::layer::Section& pattern) {
        auto& section = layer().sections[static_cast<layers::Frame>(f)];
        const bool had = f == 0;
        if (!had) section = pattern;
        if (options.keyStep > 0) section.interval.interpolation = domain::GeneralInterpolatorType::BEZIER;
    }

    // The smooth pose of joint j at frame f, its angle moved by shift radians.
    void setPose(model::Data_value_storage& frame, int j, int f, float shift) const {
        const float angle = 0.01f * static_cast<float>(f) + 0.1f * static_cast<float>(j) + shift;
        const auto u = static_cast<std::size_t>(j);
        if (options.euler) {
            rank<math::Rotation>(frame, rotations[u]) =
                math::Rotation(Eigen::Vector3f(angle, 0.5f * angle, -0.25f * angle));
        } else {
            rank<Eigen::Quaternionf>(frame, rotations[u]) =
                Eigen::Quaternionf(Eigen::AngleAxisf(angle, Eigen::Vector3f(1, 2, 3).normalized()));
        }
        rank<Eigen::Vector3f>(frame, offsets[u]) = Eigen::Vector3f(0, 1, 0.01f * static_cast<float>(f % 7));
    }

    DataId addData(const common::GenericId<model::ModelObject>& object, const std::string& name, std::size_t type) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = name;
        data.mode = Mode::Animation;
        data.type = type;
        base.topology.data().insert(data);
        return data.id;
    }

    template <class T>
    T& rank(model::Data_value_storage& frame, const DataId& id) const {
        return model::values<T>(frame)[model::access::type_rank::get(id, base.topology)];
    }
    template <class T>
    const T& rank(const model::Data_value_storage& frame, const DataId& id) const {
        return model::values<T>(frame)[model::access::type_rank::get(id, base.topology)];
    }

    // Throws unless every joint runs at frame 0: the figures only mean something then.
    void checkEveryJointRuns() const {
        const auto layout = interpolation::generate_layout(base.layers, base.topology);
        const auto cut = interpolation::generate_cut(0, layout);
        std::vector<std::byte> temporary;
        auto values = staticValues;
        interpolation::Setting_storage storage{0, &base.layers, &values, &temporary, &cut};
        const interpolation::Data_flags flags(base.topology.data().size(), false);
        if (update.select_rig(base.topology, layout, storage, flags, cut, true, false, false).size() != kJoints) {
            throw std::logic_error("the benchmark rig has inactive joints");
        }
    }
};

}  // namespace fk_rig
