#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <rttr/type.h>

#include "common/generic_id.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/model/setting_value.h"

namespace domain::scene::model {

class Topology;
namespace descriptions {
class Storage;
}

// The one place where a scene's behaviours are created and changed. Stateless: every
// operation receives the scene pieces it touches. The editor's own checks throw
// common::ZvkException; property and range edits report a refusal by false.
//
// A behaviour that an operation would leave as it was is neither copied out of its
// shared holder nor reported: the change is tried on a private copy first and installed
// only when it differs.
class BehaviourEditorBaseImpl {
public:
    using BehaviourId = common::GenericId<Behaviour>;
    using ObjectId = common::GenericId<ModelObject>;
    using DataId = common::GenericId<Data>;
    using SettingId = common::GenericId<Setting>;
    using AssetId = common::GenericId<assets::Asset>;

    // Creates a behaviour of the registered class typeName with the id behaviourId on the
    // object, then renames the object's type. Returns behaviourId. Refuses, before any
    // change, a null object, an unknown class, a missing object and an id already in use.
    static BehaviourId addBehaviour(Topology& topology, Data_value_storage& staticFrame,
                                    Animation_frames& animationFrames, SettingsBuffer& staticSettingsBuffer,
                                    descriptions::Storage& descriptionStorage, const ObjectId& objectId,
                                    const std::string& typeName, const BehaviourId& behaviourId);
    // Inserts a ready-made behaviour on the object (a null id gets a fresh random one), then
    // renames the object's type after type. Returns the behaviour's id. A missing object and
    // an id already in use are refused before any change.
    static BehaviourId addBehaviour(Topology& topology, Data_value_storage& staticFrame,
                                    Animation_frames& animationFrames, SettingsBuffer& staticSettingsBuffer,
                                    descriptions::Storage& descriptionStorage, const ObjectId& objectId,
                                    std::unique_ptr<Behaviour> behaviour, const rttr::type& type);

    // Renames the object's readable type after the class of a behaviour just added, when
    // that class ranks higher than the current name (or the name is not a ranked one).
    static void setObjectTypeName(Topology& topology, Data_value_storage& staticFrame,
                                  Animation_frames& animationFrames, SettingsBuffer& staticSettingsBuffer,
                                  descriptions::Storage& descriptionStorage, const ObjectId& objectId,
                                  const rttr::type& rttrType);

    // Runs callback on a private copy of the behaviour and re-indexes it (reported as
    // modified). Throws "Behaviour with id {} doesn't exist"; callback's exceptions pass
    // through and leave the behaviour as it was.
    static void editBehaviour(Topology& topology, const BehaviourId& behaviourId,
                              const std::function<void(Behaviour*)>& callback);
    // Sets the behaviour's hidden flag; false when there is no such behaviour.
    static bool hideBehaviour(Topology& topology, const BehaviourId& behaviourId, bool hidden);

    // Field metadata edits; false when there is no such behaviour, else what the field
    // function answers.
    static bool clearBehaviourFieldsTopology(Topology& topology, const BehaviourId& behaviourId);
    static bool defineBehaviourFields(Topology& topology, const BehaviourId& behaviourId, std::string_view propertyName,
                                      const std::vector<std::string>& fieldNames);
    static bool setBehaviourFieldHidden(Topology& topology, const BehaviourId& behaviourId, std::string_view fieldName,
                                        bool hidden);
    static bool useBehaviourPropertyAsRange(Topology& topology, const BehaviourId& behaviourId,
                                            std::string_view propertyName);
    static bool setBehaviourPropertyAlias(Topology& topology, const BehaviourId& behaviourId,
                                          std::string_view propertyName, std::string_view alias);
    static bool clearBehaviourPropertyAlias(Topology& topology, const BehaviourId& behaviourId,
                                            std::string_view propertyName);
    static bool addBehaviourField(Topology& topology, const BehaviourId& behaviourId, std::string_view propertyName,
                                  std::string_view fieldName);
    static bool renameBehaviourField(Topology& topology, const BehaviourId& behaviourId, std::string_view oldName,
                                     std::string_view newName);
    static bool deleteBehaviourField(Topology& topology, const BehaviourId& behaviourId, std::string_view fieldName);

    // Typed writes of one id or text property (or one field of a range) by public name.
    // False when the behaviour or name is unknown, the property is of another kind, or the
    // referenced entity is not of the property's "dest" type.
    static bool setBehaviourString(Topology& topology, const BehaviourId& behaviourId, const std::string& propertyName,
                                   const std::string& value);
    static bool setBehaviourData(Topology& topology, const BehaviourId& behaviourId, const std::string& propertyName,
                                 const DataId& value);
    static bool setBehaviourSetting(Topology& topology, const BehaviourId& behaviourId, const std::string& propertyName,
                                    const SettingId& value);
    // Also refuses to make an object its own parent or the parent of one of its ancestors.
    static bool setBehaviourModelObject(Topology& topology, const BehaviourId& behaviourId,
                                        const std::string& propertyName, const ObjectId& value);
    static bool setBehaviourReference(Topology& topology, const BehaviourId& behaviourId,
                                      const std::string& propertyName, const BehaviourId& value);
    static bool setBehaviourAsset(Topology& topology, const BehaviourId& behaviourId, const std::string& propertyName,
                                  const AssetId& value);
    // Writes an id or text field from text. Throws the id parse error of a malformed text
    // and "unknown rttr type({})" for a property outside the property type list.
    static bool setBehaviourFieldValue(Topology& topology, const BehaviourId& behaviourId, const std::string& fieldName,
                                       const std::string& valueText);

    // Range edits by the name of the whole range property; false on every refusal.
    static bool setBehaviourDataToRange(Topology& topology, const BehaviourId& behaviourId,
                                        const std::string& propertyName, const std::vector<DataId>& ids);
    static bool setBehaviourSettingsToRange(Topology& topology, const BehaviourId& behaviourId,
                                            const std::string& propertyName, const std::vector<SettingId>& ids);
    static bool setBehaviourModelObjectsToRange(Topology& topology, const BehaviourId& behaviourId,
                                                const std::string& propertyName, const std::vector<ObjectId>& ids);
    static bool setBehaviourReferencesToRange(Topology& topology, const BehaviourId& behaviourId,
                                              const std::string& propertyName, const std::vector<BehaviourId>& ids);
    static bool addBehaviourDataToRange(Topology& topology, const BehaviourId& behaviourId,
                                        const std::string& propertyName, const DataId& id);
    static bool addBehaviourSettingToRange(Topology& topology, const BehaviourId& behaviourId,
                                           const std::string& propertyName, const SettingId& id);
    static bool addBehaviourModelObjectToRange(Topology& topology, const BehaviourId& behaviourId,
                                               const std::string& propertyName, const ObjectId& id);
    static bool addBehaviourAssetToRange(Topology& topology, const BehaviourId& behaviourId,
                                         const std::string& propertyName, const AssetId& id);
    static bool addBehaviourReferenceToRange(Topology& topology, const BehaviourId& behaviourId,
                                             const std::string& propertyName, const BehaviourId& id);
    static bool eraseBehaviourDataFromRange(Topology& topology, const BehaviourId& behaviourId,
                                            const std::string& propertyName, const DataId& id);
    static bool eraseBehaviourSettingFromRange(Topology& topology, const BehaviourId& behaviourId,
                                               const std::string& propertyName, const SettingId& id);
    static bool eraseBehaviourModelObjectFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                   const std::string& propertyName, const ObjectId& id);
    static bool eraseBehaviourReferenceFromRange(Topology& topology, const BehaviourId& behaviourId,
                                                 const std::string& propertyName, const BehaviourId& id);
    // Erases the id given as text from a data, setting, object or behaviour range. Throws
    // the id parse error of a malformed text.
    static bool eraseFromBehaviourFromRange(Topology& topology, const BehaviourId& behaviourId,
                                            const std::string& propertyName, const std::string& idText);

    using BehaviourIds = std::unordered_set<BehaviourId>;
    using ObjectIds = std::unordered_set<ObjectId>;
    using DataIds = std::unordered_set<DataId>;
    using SettingIds = std::unordered_set<SettingId>;

    // Erases the behaviour and clears every reference to it; an unknown id changes nothing.
    static void deleteBehaviour(Topology& topology, const BehaviourId& behaviourId);
    // Erases every behaviour of the objects, then clears every reference to those
    // behaviours, to the objects and to the objects' data and settings (which stay).
    static void deleteBehaviours(Topology& topology, const ObjectIds& objectIds);
    // One pass over all behaviours: single id properties naming a deleted entity become
    // null; ranges lose such ids, or, in field mode, hold null in their place. Behaviours
    // that name nothing deleted are neither copied nor reported.
    static void deleteFromBehaviours(Topology& topology, const BehaviourIds& behaviourIds, const ObjectIds& objectIds,
                                     const DataIds& dataIds, const SettingIds& settingIds);
};

}  // namespace domain::scene::model
