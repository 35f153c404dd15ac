#pragma once

// Builds small collision scenes into a topology and its values: placed objects with box colliders, rigid
// bodies with their points, connections and collision materials.

#include <memory>
#include <string>
#include <vector>

#include <Eigen/Core>

#include "common/guid.h"
#include "common/math/rotation.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/attraction_point.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/box_collision.h"
#include "domain/scene/model/behaviours/collision_material.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace collision_scene_test {

namespace model = domain::scene::model;
namespace bh = domain::scene::model::behaviour;
using ObjectId = common::GenericId<model::ModelObject>;
using BehaviourId = common::GenericId<model::Behaviour>;
using DataId = common::GenericId<model::Data>;

class SceneBuilder {
public:
    SceneBuilder(model::Topology& topology, model::Data_value_storage& statics, model::Animation_frames& frames)
        : topology(topology), statics(statics), frames(frames) {}

    // A data of owner holding value in the statics (Static) or in every frame (Animation).
    template <class T>
    DataId addValue(const ObjectId& owner, const std::string& name, model::Data::Mode mode, const T& value) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = owner;
        data.name = name;
        data.mode = mode;
        data.type = model::data_value_index<T>();
        const auto& stored = *topology.data().insert(data).first;
        const auto rank = topology.data().rank<model::data_type_rank_tag>(stored);
        if (mode == model::Data::Mode::Static) {
            model::shape_storage(topology, mode, statics);
            model::values<T>(statics).at(rank) = value;
        } else {
            for (auto& frame : frames) {
                model::shape_storage(topology, mode, frame);
                model::values<T>(frame).at(rank) = value;
            }
        }
        return data.id;
    }

    // Sets an animated data's value at one frame.
    template <class T>
    void setFrameValue(const DataId& id, std::size_t frame, const T& value) {
        const auto& data = *topology.data().get<domain::index::byId>().find(id);
        model::values<T>(frames.at(frame)).at(topology.data().rank<model::data_type_rank_tag>(data)) = value;
    }

    // Adds a behaviour of class B to owner after setup(B&) fills it.
    template <class B, class Setup>
    BehaviourId add(const ObjectId& owner, Setup&& setup) {
        auto behaviour = std::make_unique<B>();
        behaviour->id = BehaviourId(Guid::generateGuid());
        behaviour->objectId = owner;
        setup(*behaviour);
        const BehaviourId id = behaviour->id;
        topology.behaviours().insert(
            model::detail::BehaviourPtr(std::unique_ptr<model::Behaviour>(std::move(behaviour))));
        return id;
    }

    // An object with a Basic behaviour under parent.
    ObjectId addObject(const std::string& name, const ObjectId& parent = {}) {
        model::ModelObject object;
        object.id = ObjectId(Guid::generateGuid());
        object.name = name;
        topology.objects().insert(object);
        add<bh::Basic>(object.id, [&](bh::Basic& b) { b.parent = parent; });
        return object.id;
    }

    // An object whose Transform places it at position, with the position data of mode; its position data is
    // returned through positionData when given.
    ObjectId addPlaced(const std::string& name, const Eigen::Vector3f& position, model::Data::Mode mode,
                       DataId* positionData = nullptr) {
        const ObjectId id = addObject(name);
        const DataId data = addValue(id, "global_position", mode, position);
        add<bh::Transform>(id, [&](bh::Transform& t) { t.global_position = data; });
        if (positionData) *positionData = data;
        return id;
    }

    // A box collider of full edge lengths size centred on owner.
    BehaviourId addBox(const ObjectId& owner, const Eigen::Vector3f& size, bool active = true) {
        const DataId sizeData = addValue(owner, "size", model::Data::Mode::Static, size);
        const DataId activeData = addValue(owner, "is_active", model::Data::Mode::Static, active);
        return add<bh::BoxCollision>(owner, [&](bh::BoxCollision& b) {
            b.size = sizeData;
            b.is_active = activeData;
        });
    }

    // A rigid body on owner.
    BehaviourId addRigidBody(const ObjectId& owner) {
        return add<bh::RigidBody>(owner, [](bh::RigidBody&) {});
    }

    // A point object under parent attracting rigidBody.
    ObjectId addAttractionPoint(const BehaviourId& rigidBody, const ObjectId& parent = {}) {
        const ObjectId point = addObject("attraction", parent);
        add<bh::Point>(point, [](bh::Point&) {});
        add<bh::AttractionPoint>(point, [&](bh::AttractionPoint& a) { a.rigid_body = rigidBody; });
        return point;
    }

    // A point object under parent joining two rigid bodies; with a topological connection value when given.
    ObjectId addConnection(const BehaviourId& first, const BehaviourId& second, std::optional<bool> topological = {},
                           const ObjectId& parent = {}) {
        const ObjectId point = addObject("connection", parent);
        DataId flag;
        if (topological) flag = addValue(point, "topological_connection", model::Data::Mode::Static, *topological);
        add<bh::Point>(point, [](bh::Point&) {});
        add<bh::ConnectionPointTwoBody>(point, [&](bh::ConnectionPointTwoBody& c) {
            c.rigid_body_first = first;
            c.rigid_body_second = second;
            c.topological_connection = flag;
        });
        return point;
    }

    // A collision material of collision type type that ignores ignored.
    BehaviourId addMaterial(const ObjectId& owner, int type, std::vector<ObjectId> ignored = {}) {
        const DataId typeData = addValue(owner, "collision_type", model::Data::Mode::Static, type);
        return add<bh::CollisionMaterial>(owner, [&](bh::CollisionMaterial& m) {
            m.collision_type = typeData;
            m.ignored_objects = std::move(ignored);
        });
    }

    model::Topology& topology;
    model::Data_value_storage& statics;
    model::Animation_frames& frames;
};

}  // namespace collision_scene_test
