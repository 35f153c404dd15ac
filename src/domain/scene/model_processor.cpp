#include "domain/scene/model_processor.h"

#include <stdexcept>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/entity_access/contexts.h"
#include "domain/scene/session/entity_access/editor.h"

namespace domain::scene {

namespace {
using namespace entity3d::interfaces;
using ObjectId = common::GenericId<model::ModelObject>;
using session::entity_access::EntityDataType;
using session::entity_access::UpdateContext;

// The model object of id; null for tool ids and unknown objects.
const model::ModelObject* objectOf(const Scene& scene, const Entity3d_id& id) {
    const auto* objectId = std::get_if<ObjectId>(&id);
    return objectId ? model::access::model_object::find(*objectId, scene.getTopology()) : nullptr;
}

// The first behaviour of class T on the object; null when it has none.
template <class T>
const T* findBehaviour(const Scene& scene, const ObjectId& id) {
    const auto& index = scene.getTopology().behaviours().get<domain::index::byTypeAndObjectId>();
    auto found = index.find(std::make_pair(std::type_index(typeid(T)), id));
    return found == index.end() ? nullptr : static_cast<const T*>(&**found);
}

// The frame the transform methods read: the asked one, clamped to the animation. The
// animation is asked from the scene at each call, since the additive layers replace the
// animation the scene shows.
unsigned long clampedFrame(const Scene& scene, unsigned long frame) {
    const auto& animation = scene.get_animation();
    if (animation.empty()) throw std::out_of_range("vector::at invalid subscript");
    return std::min<unsigned long>(frame, animation.size() - 1);
}

// Reads property member of the object's Transform at frame; fallback without Transform.
template <auto Member, class T>
T transformValue(const Scene& scene, const Entity3d_id& id, unsigned long frame, const T& fallback) {
    const auto* transform = findBehaviour<model::behaviour::Transform>(scene, std::get<ObjectId>(id));
    if (!transform) return fallback;
    const unsigned long f = clampedFrame(scene, frame);
    return model::access::data_value_typed::get(transform->*Member, scene.getTopology(),
                                                model::Data_value_view(scene.getStatics()),
                                                model::Data_value_view(scene.get_animation()[f]),
                                                model::Data_value_view(scene.getTemporary(), f));
}

// Runs the physics of an update with the scene's solver settings, read when it runs.
void processPhysicsModel(const Scene& scene, UpdateContext& context, RelaxationType relaxation) {
    auto editor = context.entityEditor();
    const int type = static_cast<int>(relaxation);
    if (type == 1 || type == 2) {
        editor.updateWithInterpolationPhysics(scene.relaxSettings, scene.updateLevel, type == 2);
    } else if (type == 0) {
        editor.updateWithFramePhysics(scene.equilibrateSettings, scene.updateLevel);
        if (scene.additionalPhysicsCall) {
            editor.updateWithFramePhysics({}, scene.equilibrateSettings, scene.updateLevel);
        }
    }
}
}  // namespace

entity3d::Processor createModelProcessor(Scene& scene) {
    using model::behaviour::Transform;
    entity3d::Processor processor;
    auto& identity = processor.registerInterface<Identity>();
    identity.get<Identity::contains>() = [&scene](const Entity3d_id& id) { return objectOf(scene, id) != nullptr; };
    identity.get<Identity::processorName>() = [] { return std::string("Model"); };

    using Frame = unsigned long;
    const Eigen::Vector3f zero = Eigen::Vector3f::Zero();
    auto& transform = processor.registerInterface<entity3d::interfaces::Transform>();
    using T = entity3d::interfaces::Transform;
    transform.get<T::position>() = [&scene, zero](const Entity3d_id& id, Frame f) {
        return transformValue<&Transform::global_position>(scene, id, f, zero);
    };
    transform.get<T::localPosition>() = [&scene, zero](const Entity3d_id& id, Frame f) {
        return transformValue<&Transform::local_position>(scene, id, f, zero);
    };
    transform.get<T::rotation>() = [&scene](const Entity3d_id& id, Frame f) {
        return transformValue<&Transform::global_rotation>(scene, id, f, math::Rotation());
    };
    transform.get<T::localRotation>() = [&scene](const Entity3d_id& id, Frame f) {
        return transformValue<&Transform::local_rotation>(scene, id, f, math::Rotation());
    };
    transform.get<T::localScale>() = [&scene](const Entity3d_id& id, Frame f) {
        return transformValue<&Transform::local_scale>(scene, id, f, Eigen::Vector3f::Ones().eval());
    };
    transform.get<T::hasPosition>() = [&scene](const Entity3d_id& id) {
        const auto* t = findBehaviour<Transform>(scene, std::get<ObjectId>(id));
        return t && !t->global_position.isNull();
    };
    transform.get<T::hasRotation>() = [&scene](const Entity3d_id& id) {
        const auto* t = findBehaviour<Transform>(scene, std::get<ObjectId>(id));
        return t && !t->global_rotation.isNull();
    };

    auto& hierarchy = processor.registerInterface<Hierarchy>();
    hierarchy.get<Hierarchy::parent>() = [&scene](const Entity3d_id& id) -> Entity3d_id {
        return model::access::behaviour::get<model::behaviour::Basic>(std::get<ObjectId>(id), scene.getTopology()).parent;
    };

    auto& behaviours = processor.registerInterface<Behaviours>();
    behaviours.get<Behaviours::behaviours>() = [&scene](std::type_index type, const Entity3d_id& id) {
        std::vector<const model::Behaviour*> result;
        const auto& index = scene.getTopology().behaviours().get<domain::index::byTypeAndObjectId>();
        auto [begin, end] = index.equal_range(std::make_pair(type, std::get<ObjectId>(id)));
        for (auto it = begin; it != end; ++it) result.push_back(&**it);
        return result;
    };

    auto& access = processor.registerInterface<Access>();
    access.get<Access::dataIdToStore>() = [&scene](const Entity3d_id& id, EntityDataType type) {
        const auto& t = model::access::behaviour::get<Transform>(std::get<ObjectId>(id), scene.getTopology());
        switch (type) {
            case EntityDataType::Position:
                return t.global_position.untyped();
            case EntityDataType::Rotation:
                return t.global_rotation.untyped();
            case EntityDataType::LocalPosition:
                return t.local_position.untyped();
            case EntityDataType::LocalRotation:
                return t.local_rotation.untyped();
            case EntityDataType::LocalScale:
                return t.local_scale.untyped();
            default:
                return common::GenericId<model::Data>{};
        }
    };

    auto& executable = processor.registerInterface<Executable>();
    executable.get<Executable::executionPolicy>() = [] { return ExecutionPolicy::Parallel; };
    executable.get<Executable::isCyclical>() = [] { return true; };
    executable.get<Executable::isModifier>() = [] { return true; };
    executable.get<Executable::wrapUpdate>() = [&scene](UpdateFn update, RelaxationType relaxation) -> UpdateFn {
        return [&scene, update = std::move(update), relaxation](UpdateContext& context) {
            update(context);
            processPhysicsModel(scene, context, relaxation);
        };
    };
    executable.get<Executable::wrapPreviewUpdate>() = [&scene](UpdateFn update, RelaxationType relaxation) -> UpdateFn {
        return [&scene, update = std::move(update), relaxation](UpdateContext& context) {
            if (scene.state.updateOnlyInApply) return;
            update(context);
            processPhysicsModel(scene, context, relaxation);
        };
    };
    return processor;
}

}  // namespace domain::scene
