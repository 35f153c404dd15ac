#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Eigen/Geometry>

#include "common/math/rotation.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/kv7_joint.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/session/session.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/one_track.h"

namespace scene_test {

// A small rig for kv7 files: joints in one chain on one LINEAR track keyed at the first and
// the last frame, each with an animated local transform, a Joint and (unless told) a Kv7Joint.
struct Kv7World {
    struct JointSpec {
        std::string name;
        // The Kv7Joint's index, or none for a joint without one.
        std::optional<int> index;
        bool imported = true;
        bool exported = true;
        // Local position at the first and at the last key.
        Eigen::Vector3f from = Eigen::Vector3f::Zero();
        Eigen::Vector3f to = Eigen::Vector3f::Zero();
        // Euler angles (radians) at the first and at the last key.
        Eigen::Vector3f angles = Eigen::Vector3f::Zero();
        Eigen::Vector3f toAngles = Eigen::Vector3f::Zero();
        bool transform = true;
        // Whether the object carries a Joint behaviour.
        bool marker = true;
    };
    struct Joint {
        common::GenericId<domain::scene::model::ModelObject> object;
        decltype(domain::scene::model::behaviour::Transform::local_position) position;
        decltype(domain::scene::model::behaviour::Transform::local_rotation) rotation;
        decltype(domain::scene::model::behaviour::Transform::local_scale) scale;
        std::optional<common::GenericId<domain::scene::model::Behaviour>> kv7;
    };
    using Session = domain::scene::session::Session;
    using DataId = common::GenericId<domain::scene::model::Data>;

    Kv7World(const std::vector<JointSpec>& specs, std::uint64_t frames) : frames_(frames) {
        scene.inSession("Setup", [&](Session& s) {
            track = Guid::generateGuid();
            setOneTrack(s.takeLayers(true), Guid::generateGuid(), track, frames,
                        domain::GeneralInterpolatorType::LINEAR);
            auto& animation = s.takeAnimation(true);
            while (animation.size() < frames) animation.push_back(animation.back());
        });
        scene.inSession("Joints", [&](Session& s) {
            domain::scene::SceneModelEditor(s).initDefaultConstants();
            for (const auto& spec : specs) joints.push_back(addJoint(s, spec));
        });
        scene.getCommandManager().fullClear();
    }

    Joint addJoint(Session& s, const JointSpec& spec) {
        namespace bh = domain::scene::model::behaviour;
        using Mode = domain::scene::model::Data::Mode;
        Joint joint;
        joint.object = common::GenericId<domain::scene::model::ModelObject>(Guid::generateGuid());
        domain::scene::SceneModelEditor model(s);
        model.addObject(spec.name, scene.getTopology().hierarchyUpdate().root_group_id, joint.object);
        model.moveObjectsToLayer({joint.object}, track);
        domain::scene::SceneDataEditor data(s);
        const auto add = [&](const std::string& name, Mode mode, const domain::scene::model::Data::Value& value) {
            const DataId id(Guid::generateGuid());
            data.addData(joint.object, name, mode, value, id);
            return id;
        };
        domain::scene::SceneBehaviourEditor behaviours(s);
        if (spec.transform) {
            auto transform = std::make_unique<bh::Transform>();
            transform->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
            transform->local_position = add("local_position", Mode::Animation, Eigen::Vector3f(spec.from));
            transform->local_rotation = add("local_rotation", Mode::Animation, math::Rotation(spec.angles));
            transform->local_scale = add("local_scale", Mode::Animation, Eigen::Vector3f(1.f, 1.f, 1.f));
            joint.position = transform->local_position;
            joint.rotation = transform->local_rotation;
            joint.scale = transform->local_scale;
            behaviours.addBehaviour(joint.object, std::move(transform));
            data.setDataValue(joint.position, frames_ - 1, Eigen::Vector3f(spec.to));
            data.setDataValue(joint.rotation, frames_ - 1, math::Rotation(spec.toAngles));
        }
        if (spec.marker) {
            auto marker = std::make_unique<bh::Joint>();
            marker->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
            behaviours.addBehaviour(joint.object, std::move(marker));
        }
        if (spec.index) {
            auto kv7 = std::make_unique<bh::Kv7Joint>();
            kv7->id = common::GenericId<domain::scene::model::Behaviour>(Guid::generateGuid());
            kv7->index = add("Index", Mode::Static, *spec.index);
            kv7->imported = add("Imported", Mode::Static, spec.imported);
            kv7->exported = add("Exported", Mode::Static, spec.exported);
            joint.kv7 = kv7->id;
            behaviours.addBehaviour(joint.object, std::move(kv7));
        }
        return joint;
    }

    // The value of a transform's data on frame.
    template <class T, class Ref>
    T value(const Ref& ref, std::size_t frame) const {
        using domain::scene::model::Data_value_view;
        return domain::scene::model::access::data_value_typed::get(ref, scene.getTopology(),
                                                                   Data_value_view(scene.getStatics()),
                                                                   Data_value_view(scene.get_animation().at(frame)));
    }
    Eigen::Vector3f position(std::size_t joint, std::size_t frame) const {
        return value<Eigen::Vector3f>(joints.at(joint).position, frame);
    }
    Eigen::Quaternionf rotation(std::size_t joint, std::size_t frame) const {
        return value<math::Rotation>(joints.at(joint).rotation, frame).toQuaternion();
    }

    domain::scene::Scene scene;
    Guid track;
    std::vector<Joint> joints;

private:
    std::uint64_t frames_;
};

}  // namespace scene_test
