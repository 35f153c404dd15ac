#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"

#include <fmt/format.h>
#include <rttr/type>

#include "common/guid.h"
#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/detail/behaviour_trial_edit.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
using editor_detail::findBehaviour;

void refuseTakenId(const Topology& topology, const common::GenericId<Behaviour>& behaviourId) {
    if (findBehaviour(topology, behaviourId) != nullptr) {
        throw common::ZvkException(fmt::format("addBehaviour: behaviour with id {} already exists", behaviourId));
    }
}

// One field metadata edit: false for a missing behaviour, else the function's answer.
template <class Edit>
bool fieldEdit(Topology& topology, const common::GenericId<Behaviour>& behaviourId, Edit&& edit) {
    if (findBehaviour(topology, behaviourId) == nullptr) return false;
    return editor_detail::trialEdit(topology, behaviourId, std::forward<Edit>(edit));
}
}  // namespace

BehaviourEditorBaseImpl::BehaviourId BehaviourEditorBaseImpl::addBehaviour(
    Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
    SettingsBuffer& staticSettingsBuffer, descriptions::Storage& descriptionStorage, const ObjectId& objectId,
    const std::string& typeName, const BehaviourId& behaviourId) {
    if (objectId.isNull()) {
        throw common::ZvkException("addBehaviour: can not create behaviour to object with null id");
    }
    const rttr::type type = rttr::type::get_by_name(typeName);
    if (!type.is_derived_from(rttr::type::get<Behaviour>())) {
        throw common::ZvkException(fmt::format("addBehaviour: behaviour type {} does not exist", typeName));
    }
    const auto& objects = topology.objects().get<index::byId>();
    if (objects.find(objectId) == objects.end()) {
        throw common::ZvkException(fmt::format("addBehaviour: object with id {} does not exists", objectId));
    }
    // An id in use would be silently dropped by the container while the object's type
    // name still changed; refuse it before anything is made.
    refuseTakenId(topology, behaviourId);
    std::unique_ptr<Behaviour> behaviour = createBehaviour(typeName);
    if (!behaviour) {
        throw common::ZvkException("addBehaviour: failed to load behaviour" + typeName);
    }
    behaviour->id = behaviourId;
    behaviour->objectId = objectId;
    topology.behaviours().insert(detail::BehaviourPtr(std::move(behaviour)));
    setObjectTypeName(topology, staticFrame, animationFrames, staticSettingsBuffer, descriptionStorage, objectId, type);
    return behaviourId;
}

BehaviourEditorBaseImpl::BehaviourId BehaviourEditorBaseImpl::addBehaviour(
    Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
    SettingsBuffer& staticSettingsBuffer, descriptions::Storage& descriptionStorage, const ObjectId& objectId,
    std::unique_ptr<Behaviour> behaviour, const rttr::type& type) {
    if (!behaviour) throw common::ZvkException("addBehaviour: no behaviour given");
    // The object is looked up before the insertion, so a refusal leaves the scene as it was.
    const auto& objects = topology.objects().get<index::byId>();
    if (objects.find(objectId) == objects.end()) {
        throw common::ZvkException(fmt::format("Object with id {} doesn't exist", objectId));
    }
    behaviour->objectId = objectId;
    if (behaviour->id.isNull()) {
        behaviour->id = BehaviourId(Guid::generateGuid());
    } else {
        refuseTakenId(topology, behaviour->id);
    }
    const BehaviourId id = behaviour->id;
    topology.behaviours().insert(detail::BehaviourPtr(std::move(behaviour)));
    setObjectTypeName(topology, staticFrame, animationFrames, staticSettingsBuffer, descriptionStorage, objectId, type);
    return id;
}

void BehaviourEditorBaseImpl::editBehaviour(Topology& topology, const BehaviourId& behaviourId,
                                            const std::function<void(Behaviour*)>& callback) {
    auto& container = topology.behaviours();
    const auto& byId = container.get<index::byId>();
    auto found = byId.find(behaviourId);
    if (found == byId.end()) {
        throw common::ZvkException(fmt::format("Behaviour with id {} doesn't exist", behaviourId));
    }
    const bool applied = container.modify(found, [&](detail::BehaviourPtr& holder) { callback(&holder.detach()); });
    if (!applied) {
        throw common::ZvkException(
            fmt::format("editBehaviour: the change gives behaviour {} the id of another behaviour", behaviourId));
    }
}

bool BehaviourEditorBaseImpl::hideBehaviour(Topology& topology, const BehaviourId& behaviourId, bool hidden) {
    const Behaviour* behaviour = findBehaviour(topology, behaviourId);
    if (behaviour == nullptr) return false;
    if (behaviour->hidden != hidden) {
        editBehaviour(topology, behaviourId, [hidden](Behaviour* b) { b->hidden = hidden; });
    }
    return true;
}

bool BehaviourEditorBaseImpl::clearBehaviourFieldsTopology(Topology& topology, const BehaviourId& behaviourId) {
    return fieldEdit(topology, behaviourId, [](Behaviour& b) { return model::clearBehaviourFieldsTopology(b); });
}

bool BehaviourEditorBaseImpl::defineBehaviourFields(Topology& topology, const BehaviourId& behaviourId,
                                                    std::string_view propertyName,
                                                    const std::vector<std::string>& fieldNames) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::defineBehaviourFields(b, propertyName, fieldNames); });
}

bool BehaviourEditorBaseImpl::setBehaviourFieldHidden(Topology& topology, const BehaviourId& behaviourId,
                                                      std::string_view fieldName, bool hidden) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::setBehaviourFieldHidden(b, fieldName, hidden); });
}

bool BehaviourEditorBaseImpl::useBehaviourPropertyAsRange(Topology& topology, const BehaviourId& behaviourId,
                                                          std::string_view propertyName) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::useBehaviourPropertyAsRange(b, propertyName); });
}

bool BehaviourEditorBaseImpl::setBehaviourPropertyAlias(Topology& topology, const BehaviourId& behaviourId,
                                                        std::string_view propertyName, std::string_view alias) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::setBehaviourPropertyAlias(b, propertyName, alias); });
}

bool BehaviourEditorBaseImpl::clearBehaviourPropertyAlias(Topology& topology, const BehaviourId& behaviourId,
                                                          std::string_view propertyName) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::clearBehaviourPropertyAlias(b, propertyName); });
}

bool BehaviourEditorBaseImpl::addBehaviourField(Topology& topology, const BehaviourId& behaviourId,
                                                std::string_view propertyName, std::string_view fieldName) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::addBehaviourField(b, propertyName, fieldName); });
}

bool BehaviourEditorBaseImpl::renameBehaviourField(Topology& topology, const BehaviourId& behaviourId,
                                                   std::string_view oldName, std::string_view newName) {
    return fieldEdit(topology, behaviourId,
                     [&](Behaviour& b) { return model::renameBehaviourField(b, oldName, newName); });
}

bool BehaviourEditorBaseImpl::deleteBehaviourField(Topology& topology, const BehaviourId& behaviourId,
                                                   std::string_view fieldName) {
    return fieldEdit(topology, behaviourId, [&](Behaviour& b) { return model::deleteBehaviourField(b, fieldName); });
}

}  // namespace domain::scene::model
