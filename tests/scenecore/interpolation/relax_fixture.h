#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "domain/scene/interpolation/layout.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/interpolation/setting.h"
#include "domain/scene/interpolation/setting_storage.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/distance_limit_constraint.h"
#include "domain/scene/model/behaviours/orthogonal_additional_constraint.h"
#include "domain/scene/model/behaviours/point_on_frame.h"
#include "domain/scene/model/behaviours/pole_constraint.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/rotation_constraint.h"
#include "domain/scene/model/behaviours/transformation_constraint.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/twist_distribution.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/topology.h"

namespace relax_test {

using namespace domain::scene;
namespace bh = model::behaviour;
using DataId = common::GenericId<model::Data>;
using SettingId = common::GenericId<model::Setting>;

// A topology built by hand with relaxation behaviours, static bool settings and one frame.
class RelaxWorld {
public:
    template <class T>
    DataId data(model::Data::Mode mode = model::Data::Mode::Animation) {
        model::Data d;
        d.id = DataId(Guid::generateGuid());
        d.name = "d" + std::to_string(count_++);
        d.mode = mode;
        d.type = model::data_value_index<T>();
        topology.data().insert(d);
        return d.id;
    }
    SettingId setting(bool value) {
        const SettingId id(Guid::generateGuid());
        settings.insert(interpolation::Setting{id, -1, interpolation::Setting::Type::Static});
        staticValues.push_back(std::byte{value ? std::uint8_t{1} : std::uint8_t{0}});
        return id;
    }
    template <class B>
    B& add() {
        auto b = std::make_shared<B>();
        b->id = common::GenericId<model::Behaviour>(Guid::generateGuid());
        auto* raw = b.get();
        topology.behaviours().insert(model::detail::cow_ptr<model::Behaviour>(std::move(b)));
        return *raw;
    }
    // A point with animated positions at p.
    bh::RelaxationPoint& point(const Eigen::Vector3f& p = Eigen::Vector3f::Zero()) {
        auto& b = add<bh::RelaxationPoint>();
        b.global_position = data<Eigen::Vector3f>();
        b.cached_global_position = data<Eigen::Vector3f>();
        pending_.push_back({b.global_position, p});
        pending_.push_back({b.cached_global_position, p});
        return b;
    }
    DataId floatData(float v, model::Data::Mode mode = model::Data::Mode::Static) {
        const auto id = data<float>(mode);
        floats_.push_back({id, v});
        return id;
    }
    bh::TriangleRelaxationFrame& frame(const bh::RelaxationPoint& m, const bh::RelaxationPoint& d,
                                       const bh::RelaxationPoint& a, float length, float radius) {
        auto& f = add<bh::TriangleRelaxationFrame>();
        f.main_point = m.id;
        f.direction_point = d.id;
        f.additional_point = a.id;
        f.main_direction_length = floatData(length);
        f.main_additional_length = floatData(radius);
        return f;
    }

    // Shapes the storages and writes the values given so far.
    void finish() {
        statics = model::statics_prototype(topology);
        values = model::animation_frame_prototype(topology);
        temporaryValues = model::temporary_frame_prototype(topology);
        for (const auto& [id, v] : pending_) position(id) = v;
        for (const auto& id : ellipsoids_) position(id) = Eigen::Vector3f::Ones();
        for (const auto& [id, v] : floats_) value<float>(id) = v;
        layout = interpolation::generate_layout(layers, topology);
        cut = interpolation::generate_cut(0, layout);
    }
    Eigen::Vector3f& position(const DataId& id) { return value<Eigen::Vector3f>(id); }
    // The slot of a data in the storage of its mode (after finish).
    template <class T>
    T& value(const DataId& id) {
        const auto& d = *topology.data().get<domain::index::byId>().find(id);
        auto& storage = d.mode == model::Data::Mode::Static      ? statics
                        : d.mode == model::Data::Mode::Temporary ? temporaryValues
                                                                 : values;
        return model::values<T>(storage)[model::access::type_rank::get(id, topology)];
    }
    // The behaviours of class B in the topology's enumeration order (not the order they were added).
    template <class B>
    std::vector<const B*> enumerated() const {
        const auto& byType = topology.behaviours().get<domain::index::byType>();
        auto [first, last] = byType.equal_range(std::type_index(typeid(B)));
        std::vector<const B*> result;
        for (auto it = first; it != last; ++it) result.push_back(static_cast<const B*>(&**it));
        return result;
    }
    // A rigid body of unit mass and unit ellipsoid whose pose data have the given mode.
    bh::RigidBody& body(model::Data::Mode poseMode = model::Data::Mode::Animation) {
        auto& b = add<bh::RigidBody>();
        b.position = data<Eigen::Vector3f>(poseMode);
        b.rotation = data<math::Rotation>(poseMode);
        b.mass = floatData(1.f);
        b.ellipsoid = data<Eigen::Vector3f>(model::Data::Mode::Static);
        ellipsoids_.push_back(b.ellipsoid);
        return b;
    }
    // A connection between two bodies with static local points (set after finish).
    bh::ConnectionPointTwoBody& connect(const bh::RigidBody& first, const bh::RigidBody& second) {
        auto& c = add<bh::ConnectionPointTwoBody>();
        c.rigid_body_first = first.id;
        c.rigid_body_second = second.id;
        c.pos_local_first = data<Eigen::Vector3f>(model::Data::Mode::Static);
        c.pos_local_second = data<Eigen::Vector3f>(model::Data::Mode::Static);
        c.pos_global_target = data<Eigen::Vector3f>(model::Data::Mode::Static);
        return c;
    }
    interpolation::Setting_storage storage() {
        return interpolation::Setting_storage{0, &layers, &staticValues, &temporary, &cut};
    }
    // Position of point's record in the index (the by-type order is the topology's, not insertion order).
    std::size_t pointIndex(const interpolation::Relax_index& index, const bh::RelaxationPoint& point) {
        const int rank = static_cast<int>(model::access::type_rank::get(point.global_position, topology));
        for (std::size_t i = 0; i < index.points.size(); ++i) {
            const auto* r = std::get_if<interpolation::Animation_rank>(&index.points[i].global_position.ref);
            if (r != nullptr && r->value == rank) return i;
        }
        return index.points.size();
    }
    interpolation::Relax_index index() {
        return interpolation::load_relax_index(storage(), topology, settings, layout);
    }

    model::Topology topology;
    interpolation::Setting_container settings;
    std::vector<std::byte> staticValues;
    std::vector<std::byte> temporary;
    layers::Layers layers;
    interpolation::Layout layout;
    std::vector<interpolation::Cell> cut;
    // The frame's animation values and its temporary values.
    model::Data_value_storage statics, values, temporaryValues;

private:
    int count_ = 0;
    std::vector<std::pair<DataId, Eigen::Vector3f>> pending_;
    std::vector<std::pair<DataId, float>> floats_;
    std::vector<DataId> ellipsoids_;
};

}  // namespace relax_test
