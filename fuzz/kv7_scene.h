#pragma once

// The small rig the kv7 fuzz targets load into and the seed writer saves from: three joints
// ("rig:Hips", "rig:Spine", "rig:Head", kv7 indices 1 to 3) in one chain on one LINEAR track,
// each with an animated local transform that moves between the first and the last frame.

#include <cstdint>
#include <memory>
#include <string>

#include <Eigen/Geometry>

#include "common/guid.h"
#include "common/math/rotation.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/kv7_joint.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/session/session.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/one_track.h"

namespace vk_fuzz {

inline std::unique_ptr<domain::scene::Scene> kv7Scene(std::uint64_t frames) {
    namespace bh = domain::scene::model::behaviour;
    using Mode = domain::scene::model::Data::Mode;
    using domain::scene::session::Session;
    auto scene = std::make_unique<domain::scene::Scene>();
    Guid track = Guid::generateGuidByName("kv7 track");
    scene->inSession("Setup", [&](Session& s) {
        scene_test::setOneTrack(s.takeLayers(true), Guid::generateGuidByName("kv7 root"), track, frames,
                                domain::GeneralInterpolatorType::LINEAR);
        auto& animation = s.takeAnimation(true);
        while (animation.size() < frames) animation.push_back(animation.back());
    });
    scene->inSession("Joints", [&](Session& s) {
        domain::scene::SceneModelEditor model(s);
        model.initDefaultConstants();
        domain::scene::SceneDataEditor data(s);
        domain::scene::SceneBehaviourEditor behaviours(s);
        const char* names[] = {"rig:Hips", "rig:Spine", "rig:Head"};
        for (int j = 0; j < 3; ++j) {
            const std::string name = names[j];
            const common::GenericId<domain::scene::model::ModelObject> object(Guid::generateGuidByName(name));
            model.addObject(name, scene->getTopology().hierarchyUpdate().root_group_id, object);
            model.moveObjectsToLayer({object}, track);
            const auto add = [&](const std::string& what, Mode mode, const domain::scene::model::Data::Value& value) {
                const common::GenericId<domain::scene::model::Data> id(Guid::generateGuidByName(name + what));
                data.addData(object, what, mode, value, id);
                return id;
            };
            const auto behaviourId = [&](const std::string& what) {
                return common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuidByName(name + what));
            };
            auto transform = std::make_unique<bh::Transform>();
            transform->id = behaviourId("transform");
            transform->local_position = add("local_position", Mode::Animation, Eigen::Vector3f(0.f, 1.f * j, 0.f));
            transform->local_rotation = add("local_rotation", Mode::Animation, math::Rotation());
            transform->local_scale = add("local_scale", Mode::Animation, Eigen::Vector3f(1.f, 1.f, 1.f));
            const auto position = transform->local_position;
            const auto rotation = transform->local_rotation;
            behaviours.addBehaviour(object, std::move(transform));
            data.setDataValue(position, frames - 1, Eigen::Vector3f(1.f + j, 2.f, -0.5f * j));
            data.setDataValue(rotation, frames - 1, math::Rotation(Eigen::Vector3f(0.3f * j, 0.5f, -0.2f)));
            auto joint = std::make_unique<bh::Joint>();
            joint->id = behaviourId("joint");
            behaviours.addBehaviour(object, std::move(joint));
            auto kv7 = std::make_unique<bh::Kv7Joint>();
            kv7->id = behaviourId("kv7");
            kv7->index = add("Index", Mode::Static, j + 1);
            kv7->imported = add("Imported", Mode::Static, true);
            kv7->exported = add("Exported", Mode::Static, true);
            behaviours.addBehaviour(object, std::move(kv7));
        }
    });
    scene->getCommandManager().fullClear();
    return scene;
}

}  // namespace vk_fuzz
