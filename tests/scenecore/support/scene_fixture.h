#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"

namespace scene_test {

using domain::scene::Scene;
using domain::scene::model::Data;
using domain::scene::session::Session;
using ObjectId = common::GenericId<domain::scene::model::ModelObject>;
using DataId = common::GenericId<Data>;

constexpr std::size_t kFloat = domain::scene::model::data_value_index<float>();
constexpr std::size_t kVector3 = domain::scene::model::data_value_index<Eigen::Vector3f>();

// Adds an object with an animated position and a static mass, and shapes the values.
inline ObjectId addObject(Session& session, const std::string& name) {
    auto& topology = session.takeTopology();
    const ObjectId id(Guid::generateGuid());
    topology.objects().insert({id, name, "Object"});
    Data position;
    position.id = DataId(Guid::generateGuid());
    position.objectId = id;
    position.name = "position";
    position.mode = Data::Mode::Animation;
    position.type = kVector3;
    topology.data().insert(position);
    Data mass = position;
    mass.id = DataId(Guid::generateGuid());
    mass.name = "mass";
    mass.mode = Data::Mode::Static;
    mass.type = kFloat;
    topology.data().insert(mass);
    domain::scene::model::shape_storage(topology, Data::Mode::Static, session.takeStatics());
    for (auto& frame : session.takeAnimation(true)) {
        domain::scene::model::shape_storage(topology, Data::Mode::Animation, frame);
    }
    return id;
}

// Makes the layers cover frames frames: one layer keyed at every frame, so that every value
// the tests write is an input the interpolation keeps.
inline void setFrames(Session& session, std::uint64_t frames) {
    auto& layers = session.takeLayers(true);
    // One layer of its own instead of the default tree of a new scene.
    domain::scene::layers::Editor(layers).clear();
    domain::scene::layers::Layer layer;
    layer.header.id = Guid::generateGuid();
    layer.header.name = "Layer";
    for (std::uint64_t frame = 0; frame < frames; ++frame) layer.sections[frame];
    layers.layers.insert(std::move(layer));
}

// The type rank of an object's data of that name.
inline std::size_t rankOf(const Scene& scene, const ObjectId& object, const std::string& name) {
    const auto& data = scene.getTopology().data();
    for (const auto& d : data.get<domain::index::Sequence>()) {
        if (d.objectId == object && d.name == name) {
            return data.rank<domain::scene::model::data_type_rank_tag>(d);
        }
    }
    throw std::runtime_error("no data " + name);
}

// Every animated position and static mass, flattened in order, for exact comparisons.
inline std::vector<float> values(const Scene& scene) {
    std::vector<float> result;
    for (const auto& frame : scene.get_animation()) {
        for (const auto& v : std::get<kVector3>(frame)) {
            result.insert(result.end(), {v.x(), v.y(), v.z()});
        }
    }
    for (float m : std::get<kFloat>(scene.getStatics())) {
        result.push_back(m);
    }
    return result;
}

// Gives every object of the topology a Basic behaviour (no parent). Runs inside a session.
inline void addBasics(Session& session) {
    auto& topology = session.takeTopology();
    std::vector<ObjectId> objects;
    for (const auto& o : topology.objects().get<domain::index::Sequence>()) objects.push_back(o.id);
    for (const auto& object : objects) {
        auto basic = std::make_unique<domain::scene::model::behaviour::Basic>();
        basic->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
        basic->objectId = object;
        topology.behaviours().insert(domain::scene::model::detail::BehaviourPtr(
            std::unique_ptr<domain::scene::model::Behaviour>(std::move(basic))));
    }
}

// Gives every object with an animated "position" data a Transform whose global position is
// that data. Runs inside a session.
inline void addTransforms(Session& session) {
    auto& topology = session.takeTopology();
    std::vector<std::pair<ObjectId, DataId>> positions;
    for (const auto& d : topology.data().get<domain::index::Sequence>()) {
        if (d.name == "position") positions.emplace_back(d.objectId, d.id);
    }
    for (const auto& [object, data] : positions) {
        auto transform = std::make_unique<domain::scene::model::behaviour::Transform>();
        transform->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
        transform->objectId = object;
        transform->global_position = data;
        topology.behaviours().insert(domain::scene::model::detail::BehaviourPtr(
            std::unique_ptr<domain::scene::model::Behaviour>(std::move(transform))));
    }
}

// A scene of count objects with transforms over frames frames.
inline std::vector<ObjectId> buildScene(domain::scene::Scene& scene, int count, std::uint64_t frames) {
    std::vector<ObjectId> objects;
    scene.inSession("build", [&](Session& s) {
        for (int i = 0; i < count; ++i) objects.push_back(addObject(s, "object" + std::to_string(i)));
        setFrames(s, frames);
        addTransforms(s);
        addBasics(s);
    });
    return objects;
}

}  // namespace scene_test
