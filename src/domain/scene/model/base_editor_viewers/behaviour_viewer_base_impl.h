#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/base_editor_viewers/property_type.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {

class Topology;

// Read-only questions about a scene's behaviours, their properties and their public names.
// Stateless: every operation receives the topology. Failures are std::runtime_error with
// fixed texts, except the type-name lookups built on getTypeIndex (common::ZvkException).
class BehaviourViewerBaseImpl {
public:
    using BehaviourId = common::GenericId<Behaviour>;
    using ObjectId = common::GenericId<ModelObject>;
    using DataId = common::GenericId<Data>;
    using SettingId = common::GenericId<Setting>;
    using AssetId = common::GenericId<assets::Asset>;

    // Whether typeName is a registered class derived from Behaviour.
    static bool isValidBehaviourType(const std::string& typeName);
    // The "type_id" of the class's registered default constructor.
    static std::type_index getTypeIndex(const std::string& typeName);

    // The behaviour with that id; throws "Behaviour with id {} doesn't exist".
    static const Behaviour& getBehaviour(const Topology& topology, const BehaviourId& behaviourId);
    // The registered name of the behaviour's most derived class.
    static std::string getBehaviourName(const Topology& topology, const BehaviourId& behaviourId);
    static bool isHidden(const Topology& topology, const BehaviourId& behaviourId);
    // The first behaviour of the object whose class is exactly typeName; throws
    // "Behavior with type {} not found." when there is none.
    static BehaviourId behaviourId(const Topology& topology, const ObjectId& objectId, const std::string& typeName);
    // The first behaviour of class typeName on the object, or the null id.
    static BehaviourId getBehaviourByName(const Topology& topology, const ObjectId& objectId,
                                          const std::string& typeName);
    static std::vector<BehaviourId> getBehavioursByName(const Topology& topology, const ObjectId& objectId,
                                                        const std::string& typeName);
    // Every behaviour of class typeName.
    static std::vector<BehaviourId> getBehaviours(const Topology& topology, const std::string& typeName);
    // Every behaviour of the object.
    static std::vector<BehaviourId> getBehaviours(const Topology& topology, const ObjectId& objectId);
    // The Basic behaviours whose parent is the object (for the null id: every behaviour
    // that is not a Basic, and the Basic behaviours of top-level objects).
    static std::vector<BehaviourId> getChildren(const Topology& topology, const ObjectId& objectId);
    // Every ancestor of the object along the parents of its Basic behaviours.
    static std::unordered_set<ObjectId> getParents(const Topology& topology, const ObjectId& objectId);
    // The public names of the behaviour's properties: names, aliases and field names.
    static std::vector<std::string> getBehavioursPropertyNames(const Topology& topology,
                                                               const BehaviourId& behaviourId);
    static bool isBehaviourFieldHidden(const Topology& topology, const BehaviourId& behaviourId,
                                       const std::string& name);
    static bool hasBehaviourFieldsTopology(const Topology& topology, const BehaviourId& behaviourId);
    // The kind of the property or field that name denotes; one field of a range is one id.
    static PropertyType getPropertyType(const Topology& topology, const BehaviourId& behaviourId,
                                        const std::string& name);
    static bool isRangeType(const Topology& topology, const BehaviourId& behaviourId, const std::string& name);

    // The value type name ("float", "Vector3f", ...) a data property refers to; empty
    // without a "dest".
    static std::string getBehaviourDataSubtype(const std::string& typeName, const std::string& propertyName);
    static std::string getBehaviourDataSubtype(const Topology& topology, const BehaviourId& behaviourId,
                                               const std::string& name);
    // "bool" or "int" for a setting property; empty without a "dest".
    static std::string getBehaviourSettingSubtype(const std::string& typeName, const std::string& propertyName);
    static std::string getBehaviourSettingSubtype(const Topology& topology, const BehaviourId& behaviourId,
                                                  const std::string& name);
    // The registered class name a behaviour reference property refers to.
    static std::string getBehaviourReferenceSubtype(const std::string& typeName, const std::string& propertyName);
    static std::string getBehaviourReferenceSubtype(const Topology& topology, const BehaviourId& behaviourId,
                                                    const std::string& name);
    // The value a null data property reads as; empty without a "def_value".
    static std::optional<Data::Value> getBehaviourDataDefaultValue(const std::string& typeName,
                                                                   const std::string& propertyName);
    static std::optional<Data::Value> getBehaviourDataDefaultValue(const Topology& topology,
                                                                   const BehaviourId& behaviourId,
                                                                   const std::string& name);
    static std::optional<Setting::Value> getBehaviourSettingDefaultValue(const std::string& typeName,
                                                                         const std::string& propertyName);
    static std::optional<Setting::Value> getBehaviourSettingDefaultValue(const Topology& topology,
                                                                         const BehaviourId& behaviourId,
                                                                         const std::string& name);

    // A property or field read as T: text, one of the five id types, or a vector of ids.
    template <class T>
    static T getBehaviourValue(const Topology& topology, const BehaviourId& behaviourId, const std::string& name);

private:
    static ResolvedBehaviourField getResolvedBehaviourField(const Topology& topology, const BehaviourId& behaviourId,
                                                            const std::string& name);
};

}  // namespace domain::scene::model
