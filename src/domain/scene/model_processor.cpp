#include "domain/scene/model_processor.h"

#include <stdexcept>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/edge_view.h"
#include "domain/scene/model/behaviours/extended_hierarchy.h"
#include "domain/scene/model/behaviours/fixation.h"
#include "domain/scene/model/behaviours/manipulator_locker.h"
#include "domain/scene/model/behaviours/rig_info.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/entity_access/contexts.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/session.h"

namespace domain::scene {

namespace {
using namespace entity3d::interfaces;
using ObjectId = common::GenericId<model::ModelObject>;
using session::entity_access::EntityDataType;
using session::entity_access::UpdateContext;
// Frames as the interfaces take them.
using Frame = unsigned long;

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
    return model::access::data_value_typed::get(
        transform->*Member, scene.getTopology(), model::Data_value_view(scene.getStatics()),
        model::Data_value_view(scene.get_animation()[f]), model::Data_value_view(scene.getTemporary(), f));
}

// The static value of a typed data id; fallback when the id is null.
template <class Id, class T>
T staticValue(const Scene& scene, const Id& id, const T& fallback) {
    if (id.isNull()) return fallback;
    const auto& data = model::access::data::get(id, scene.getTopology());
    const auto rank = model::access::type_rank::get(data, scene.getTopology());
    return std::get<T>(model::access::data_value::getByTypeRank(rank, data.type, scene.getStatics()));
}

// Every behaviour of class T in the topology, in the index's order.
template <class T, class F>
void forEachBehaviour(const Scene& scene, F&& fn) {
    const auto& index = scene.getTopology().behaviours().get<domain::index::byType>();
    auto [begin, end] = index.equal_range(std::type_index(typeid(T)));
    for (auto it = begin; it != end; ++it) fn(static_cast<const T&>(**it));
}

// The objects whose Basic parent is id.
std::vector<Entity3d_id> childrenOf(const Scene& scene, const ObjectId& id) {
    std::vector<Entity3d_id> result;
    const auto& index = scene.getTopology().behaviours().get<domain::index::byParent>();
    auto [begin, end] = index.equal_range(id);
    for (auto it = begin; it != end; ++it) result.push_back((*it)->objectId);
    return result;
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

// One function per interface of the processor, each reading the scene at call time.

void addIdentity(entity3d::Processor& processor, Scene& scene) {
    auto& identity = processor.registerInterface<Identity>();
    identity.get<Identity::contains>() = [&scene](const Entity3d_id& id) { return objectOf(scene, id) != nullptr; };
    identity.get<Identity::processorName>() = [] { return std::string("Model"); };
}

void addTransform(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::Transform;
    using T = entity3d::interfaces::Transform;
    const Eigen::Vector3f zero = Eigen::Vector3f::Zero();
    auto& transform = processor.registerInterface<T>();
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
}

// An object's parent; none when its Basic was deleted, which a script can do, so that the
// selection (refreshed on every cancel) never fails on such an object.
ObjectId parentOf(const Scene& scene, const ObjectId& id) {
    const auto* basic = findBehaviour<model::behaviour::Basic>(scene, id);
    return basic ? basic->parent : ObjectId();
}

void addHierarchy(entity3d::Processor& processor, Scene& scene) {
    auto& hierarchy = processor.registerInterface<Hierarchy>();
    hierarchy.get<Hierarchy::parent>() = [&scene](const Entity3d_id& id) -> Entity3d_id {
        return parentOf(scene, std::get<ObjectId>(id));
    };
    hierarchy.get<Hierarchy::children>() = [&scene](const Entity3d_id& id) {
        return childrenOf(scene, std::get<ObjectId>(id));
    };
}

void addEdges(entity3d::Processor& processor, Scene& scene) {
    auto& edges = processor.registerInterface<Edges>();
    edges.get<Edges::edges>() = [&scene](const IdSet& ids) {
        std::vector<EdgeData> result;
        forEachBehaviour<model::behaviour::EdgeView>(scene, [&](const model::behaviour::EdgeView& edge) {
            if (ids.count(edge.first_object) && ids.count(edge.second_object)) {
                result.push_back(EdgeData{edge.objectId, edge.first_object, edge.second_object});
            }
        });
        return result;
    };
}

void addSelectionHierarchy(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::ExtendedHierarchy;
    auto& selectionHierarchy = processor.registerInterface<SelectionHierarchy>();
    selectionHierarchy.get<SelectionHierarchy::selectionParents>() = [&scene](const Entity3d_id& id) {
        const ObjectId object = std::get<ObjectId>(id);
        std::vector<Entity3d_id> result;
        if (const auto* extended = findBehaviour<ExtendedHierarchy>(scene, object)) {
            const auto& animation = scene.get_animation();
            if (animation.empty()) throw std::out_of_range("vector::at invalid subscript");
            const bool enableParent = model::access::data_value_typed::get(extended->enable_parent, scene.getTopology(),
                                                                           model::Data_value_view(scene.getStatics()),
                                                                           model::Data_value_view(animation[0]));
            const bool enableAdditional = staticValue(scene, extended->enable_additional_parent, true);
            if (enableAdditional && !extended->additional_parent.isNull())
                result.push_back(extended->additional_parent);
            if (!enableParent) return result;
        }
        const auto parent = parentOf(scene, object);
        if (!parent.isNull()) result.push_back(parent);
        return result;
    };
    selectionHierarchy.get<SelectionHierarchy::children>() = [&scene](const Entity3d_id& id) {
        const ObjectId object = std::get<ObjectId>(id);
        std::vector<Entity3d_id> result;
        forEachBehaviour<ExtendedHierarchy>(scene, [&](const ExtendedHierarchy& extended) {
            if (extended.additional_parent == object && staticValue(scene, extended.enable_additional_parent, true)) {
                result.push_back(extended.objectId);
            }
        });
        for (const auto& child : childrenOf(scene, object)) {
            const auto* extended = findBehaviour<ExtendedHierarchy>(scene, std::get<ObjectId>(child));
            if (!extended || staticValue(scene, extended->enable_parent, true)) result.push_back(child);
        }
        return result;
    };
    selectionHierarchy.get<SelectionHierarchy::parentAtFrame>() =
        [&scene](const Entity3d_id& id, Frame) -> Entity3d_id { return parentOf(scene, std::get<ObjectId>(id)); };
}

void addSelection(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::Basic;
    auto& selection = processor.registerInterface<Selection>();
    selection.get<Selection::isSelectable>() = [&scene](const Entity3d_id& id) {
        const auto* basic = findBehaviour<Basic>(scene, std::get<ObjectId>(id));
        return basic && staticValue(scene, basic->selectable, false);
    };
    selection.get<Selection::selectionType>() = [&scene](const Entity3d_id& id) {
        const auto* basic = findBehaviour<Basic>(scene, std::get<ObjectId>(id));
        return basic ? staticValue(scene, basic->type_selectable, std::string()) : std::string();
    };
    selection.get<Selection::customSelectionPolicy>() = [&scene](const Entity3d_id& id) {
        const auto* basic = findBehaviour<Basic>(scene, std::get<ObjectId>(id));
        return static_cast<model::CustomSelectionPolicy>(basic ? staticValue(scene, basic->custom_selectable, 0) : 0);
    };
}

void addLocks(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::ManipulatorLocker;
    const auto lockOf = [&scene](auto member) {
        return [&scene, member](const Entity3d_id& id) {
            const auto* locker = findBehaviour<ManipulatorLocker>(scene, std::get<ObjectId>(id));
            if (!locker) return common::Vector3b(common::Vector3b::Constant(false));
            const auto& animation = scene.get_animation();
            const auto frame = scene.getCurrentFrame(true);
            if (frame >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
            return common::Vector3b(model::access::data_value_typed::get(locker->*member, scene.getTopology(),
                                                                         model::Data_value_view(scene.getStatics()),
                                                                         model::Data_value_view(animation[frame])));
        };
    };
    auto& locks = processor.registerInterface<Locks>();
    locks.get<Locks::rotateLocks>() = lockOf(&ManipulatorLocker::rotate);
    locks.get<Locks::translateLocks>() = lockOf(&ManipulatorLocker::translate);
    locks.get<Locks::scaleLocks>() = lockOf(&ManipulatorLocker::scale);
}

void addVisibility(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::Basic;
    auto& visibility = processor.registerInterface<Visibility>();
    visibility.get<Visibility::visibility>() = [&scene](const Entity3d_id& id, Frame f) {
        const auto* basic = findBehaviour<Basic>(scene, std::get<ObjectId>(id));
        if (!basic) return model::ObjectVisibility::Invisible;
        const unsigned long frame = clampedFrame(scene, f);
        return static_cast<model::ObjectVisibility>(model::access::data_value_typed::get(
            basic->visibility, scene.getTopology(), model::Data_value_view(scene.getStatics()),
            model::Data_value_view(scene.get_animation()[frame]), model::Data_value_view(scene.getTemporary(), frame)));
    };
    visibility.get<Visibility::setVisibility>() = [&scene](const Entity3d_id& id, model::ObjectVisibility v, Frame f,
                                                           session::Session& session) {
        const auto& basic = model::access::behaviour::get<Basic>(std::get<ObjectId>(id), scene.getTopology());
        if (basic.visibility.isNull()) return;
        const auto* data = model::access::data::find(basic.visibility, scene.getTopology());
        if (!data) return;
        const auto rank = model::access::type_rank::get(*data, scene.getTopology());
        const model::DataValue value(static_cast<int>(v));
        switch (data->mode) {
            case model::Data::Mode::Static:
                model::access::data_value::setByTypeRank(rank, data->type, session.takeStatics(), value);
                break;
            case model::Data::Mode::Animation: {
                auto& animation = session.takeAnimation(true);
                if (animation.empty()) throw std::out_of_range("vector::at invalid subscript");
                model::access::data_value::setByTypeRank(
                    rank, data->type, animation[std::min<std::size_t>(f, animation.size() - 1)], value);
                break;
            }
            case model::Data::Mode::Temporary:
                throw common::ZvkException(
                    "Temporary data is computed by the temporary graph and cannot be edited directly");
            default:
                break;
        }
    };
}

void addFixation(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::Fixation;
    auto& fixation = processor.registerInterface<FixationState>();
    fixation.get<FixationState::isFixed>() = [&scene](const Entity3d_id& id) {
        const auto* f = findBehaviour<Fixation>(scene, std::get<ObjectId>(id));
        return f && !f->fixed.isNull() &&
               model::access::setting_value_typed::get<bool>(f->fixed, scene.getTopology(), scene.getSettings());
    };
    fixation.get<FixationState::hasFixation>() = [&scene](const Entity3d_id& id) {
        const auto* f = findBehaviour<Fixation>(scene, std::get<ObjectId>(id));
        return f && !f->fixed.isNull();
    };
    fixation.get<FixationState::setFixed>() = [&scene](const IdSet& ids, bool value, session::Session& session) {
        auto& animation = session.takeAnimation(true);
        auto& settings = session.takeSettings();
        const auto& update = session.takeUpdate();
        std::unordered_set<common::GenericId<model::Data>> changed;
        for (const auto& id : ids) {
            const ObjectId object = std::get<ObjectId>(id);
            const auto* f = findBehaviour<Fixation>(scene, object);
            const auto* t = findBehaviour<model::behaviour::Transform>(scene, object);
            if (!f || f->fixed.isNull() || !t || t->global_position.isNull()) continue;
            changed.insert(t->global_position);
            model::access::setting_value::set(f->fixed, scene.getTopology(), settings, model::Setting::Value(value));
        }
        const auto current = scene.getCurrentFrame(true);
        if (current >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
        update.update(scene.getTopology(), scene.getStatics(), animation[current], changed, scene.getSettings(),
                      static_cast<int>(current), scene.get_layers(), scene.equilibrateSettings, false,
                      scene.updateLevel);
    };
}

void addNaming(entity3d::Processor& processor, Scene& scene) {
    auto& naming = processor.registerInterface<Naming>();
    naming.get<Naming::objectName>() = [&scene](const Entity3d_id& id) {
        return model::access::model_object::get(std::get<ObjectId>(id), scene.getTopology()).name;
    };
    naming.get<Naming::typeName>() = [&scene](const Entity3d_id& id) {
        return model::access::model_object::get(std::get<ObjectId>(id), scene.getTopology()).typeName;
    };
    naming.get<Naming::findByName>() = [&scene](const std::string& name) -> Entity3d_id {
        const auto& index = scene.getTopology().objects().get<domain::index::byName>();
        auto found = index.find(name);
        return found == index.end() ? ObjectId{} : found->id;
    };
    naming.get<Naming::allNames>() = [&scene] {
        std::vector<std::string> names;
        for (const auto& o : scene.getTopology().objects().get<domain::index::Sequence>()) names.push_back(o.name);
        return names;
    };
    naming.get<Naming::allIds>() = [&scene] {
        std::vector<Entity3d_id> ids;
        for (const auto& o : scene.getTopology().objects().get<domain::index::Sequence>()) ids.push_back(o.id);
        return ids;
    };
    naming.get<Naming::layerIds>() = [&scene](const IdSet& ids) {
        std::unordered_set<Guid> result;
        for (const auto& id : ids) {
            const Guid layer = scene.get_layers().layers.layerIdByObjIdOrNull(std::get<ObjectId>(id));
            if (!layer.isNull()) result.insert(layer);
        }
        return result;
    };
}

void addBehaviours(entity3d::Processor& processor, Scene& scene) {
    auto& behaviours = processor.registerInterface<Behaviours>();
    behaviours.get<Behaviours::behaviours>() = [&scene](std::type_index type, const Entity3d_id& id) {
        std::vector<const model::Behaviour*> result;
        const auto& index = scene.getTopology().behaviours().get<domain::index::byTypeAndObjectId>();
        auto [begin, end] = index.equal_range(std::make_pair(type, std::get<ObjectId>(id)));
        for (auto it = begin; it != end; ++it) result.push_back(&**it);
        return result;
    };
    behaviours.get<Behaviours::rigBehaviour>() = [&scene](const IdSet& ids) {
        common::GenericId<model::Behaviour> match;
        if (ids.empty()) return match;
        bool ambiguous = false;
        forEachBehaviour<model::behaviour::RigInfo>(scene, [&](const model::behaviour::RigInfo& rig) {
            if (ambiguous) return;
            for (const auto& object : rig.rig_objects) {
                if (!ids.count(object)) continue;
                if (!match.isNull() && match != rig.id) ambiguous = true;
                match = rig.id;
                break;
            }
        });
        return ambiguous ? common::GenericId<model::Behaviour>{} : match;
    };
}

void addAccess(entity3d::Processor& processor, Scene& scene) {
    using model::behaviour::Transform;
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
}

// Refuses a one-frame edit that could not show: inside a step interval of a selected
// object's layer (unless keys are set automatically) or in a repeated part of a cycle.
bool editableFrame(const Scene& scene, const layers::index::FramesIndices& frames) {
    if (frames.size() != 1) return true;
    const layers::Frame frame = frames.first();
    const auto refuse = [&scene](const char* text) {
        if (auto* log = scene.getEventLogOrNull()) log->process(text, common::IMessageHandler::Level::Error, {}, true);
        return false;
    };
    const layers::Viewer viewer(scene.get_layers());
    const bool checkStep = scene.state.edit == State::Edit::CurrentFrame &&
                           scene.state.frameActionOnChange != State::FrameActionOnChange::AutoKey;
    for (const auto& id : scene.getSelector().getIds()) {
        const auto* object = std::get_if<ObjectId>(&id);
        if (object == nullptr) continue;
        const layers::Layer& layer = viewer.layer(viewer.layerIdByObjId(*object));
        if (checkStep && !layer.isKey(frame)) {
            auto next = layer.sections.upper_bound(frame);
            if (next != layer.sections.begin() &&
                std::prev(next)->second.interval.interpolation == GeneralInterpolatorType::STEP) {
                return refuse("You can't change pose in step interpolation");
            }
        }
        const layers::CyclesViewer cycles(layer);
        if (!cycles.isOffsetCyclePos(frame) && cycles.isPosInInactiveCycleZone(frame)) {
            return refuse("You can't change pose in cycle inactive frame");
        }
    }
    return true;
}

void addExecutable(entity3d::Processor& processor, Scene& scene) {
    auto& executable = processor.registerInterface<Executable>();
    executable.get<Executable::executionPolicy>() = [] { return ExecutionPolicy::Parallel; };
    executable.get<Executable::isCyclical>() = [] { return true; };
    executable.get<Executable::isModifier>() = [] { return true; };
    executable.get<Executable::successUpdateCheck>() = [&scene](const layers::index::FramesIndices& frames) {
        return editableFrame(scene, frames);
    };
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
}

}  // namespace

entity3d::Processor createModelProcessor(Scene& scene) {
    entity3d::Processor processor;
    addIdentity(processor, scene);
    addTransform(processor, scene);
    addHierarchy(processor, scene);
    addEdges(processor, scene);
    addSelectionHierarchy(processor, scene);
    addSelection(processor, scene);
    addLocks(processor, scene);
    addVisibility(processor, scene);
    addFixation(processor, scene);
    addNaming(processor, scene);
    addBehaviours(processor, scene);
    addAccess(processor, scene);
    addExecutable(processor, scene);
    return processor;
}

}  // namespace domain::scene
