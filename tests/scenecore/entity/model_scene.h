#pragma once

#include <memory>
#include <vector>

#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/transform.h"
#include "scenecore/scene/scene_fixture.h"

namespace entity_test {

// Gives every object of the topology a Basic behaviour (no parent). Runs inside a session.
inline void addBasics(scene_test::Session& session) {
    auto& topology = session.takeTopology();
    std::vector<scene_test::ObjectId> objects;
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
inline void addTransforms(scene_test::Session& session) {
    auto& topology = session.takeTopology();
    std::vector<std::pair<scene_test::ObjectId, scene_test::DataId>> positions;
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
inline std::vector<scene_test::ObjectId> buildScene(domain::scene::Scene& scene, int count, std::uint64_t frames) {
    std::vector<scene_test::ObjectId> objects;
    scene.inSession("build", [&](scene_test::Session& s) {
        for (int i = 0; i < count; ++i) objects.push_back(scene_test::addObject(s, "object" + std::to_string(i)));
        scene_test::setFrames(s, frames);
        addTransforms(s);
        addBasics(s);
    });
    return objects;
}

}  // namespace entity_test
