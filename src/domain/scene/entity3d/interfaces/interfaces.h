#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include <Eigen/Core>

#include "common/generic_id.h"
#include "common/math/rotation.h"
#include "common/vector3b.h"
#include "domain/scene/entity3d/entity3d_id.h"
#include "domain/scene/entity3d/interfaces/entity_data_type.h"
#include "domain/scene/entity3d/interfaces/interface.h"
#include "domain/scene/entity3d/interfaces/object_enums.h"
#include "domain/scene/entity3d/interfaces/view.h"
#include "domain/scene/model/data_value.h"

// The catalogue of processor interfaces. Each record is a table of optional callables
// keyed by fixed method ids; callers fall back to the documented default when a
// processor lacks the record or leaves a method empty.

namespace domain::scene {
namespace model {
class Behaviour;
struct Data;
}  // namespace model
namespace layers::index {
class FramesIndices;
}
namespace session {
class Session;
namespace tools {
class Data;
}
namespace entity_access {
class ExecutionContext;
struct UpdateContext;
struct EntityProperty;
}  // namespace entity_access
}  // namespace session
}  // namespace domain::scene

namespace domain::scene::entity3d::interfaces {

using detail::Method;
using detail::MethodId;
using IdSet = std::unordered_set<Entity3d_id>;
using Frame = unsigned long;
using session::entity_access::EntityDataType;
using session::entity_access::ExecutionPolicy;
using session::entity_access::RelaxationType;

// One drawable link between two objects.
struct EdgeData {
    // The object that defines the link.
    Entity3d_id owner;
    // Where it starts.
    Entity3d_id first;
    // Where it ends.
    Entity3d_id second;
};

// Update callable of an entity-access execution.
using UpdateFn = std::function<void(session::entity_access::UpdateContext&)>;

struct Identity : Interface<Method<MethodId<2310079071350254867ull>, bool(const Entity3d_id&)>,
                            Method<MethodId<12661511911333414066ull>, std::string()>> {
    // True when this processor owns the object. Default: false.
    using contains = MethodId<2310079071350254867ull>;
    // The processor's name.
    using processorName = MethodId<12661511911333414066ull>;
};

struct Transform : Interface<Method<MethodId<17687963652973261387ull>, Eigen::Vector3f(const Entity3d_id&, Frame)>,
                             Method<MethodId<4344411793314193505ull>, Eigen::Vector3f(const Entity3d_id&, Frame)>,
                             Method<MethodId<14923399070623806620ull>, math::Rotation(const Entity3d_id&, Frame)>,
                             Method<MethodId<1583531661200302378ull>, math::Rotation(const Entity3d_id&, Frame)>,
                             Method<MethodId<6667417041107142654ull>, Eigen::Vector3f(const Entity3d_id&, Frame)>,
                             Method<MethodId<565408210559803665ull>, bool(const Entity3d_id&)>,
                             Method<MethodId<5868301614370573399ull>, bool(const Entity3d_id&)>,
                             Method<MethodId<12603606745739043034ull>, bool(const Entity3d_id&)>,
                             Method<MethodId<4974501335880880320ull>, bool(const Entity3d_id&)>,
                             Method<MethodId<14658800099796328952ull>, bool(const Entity3d_id&)>> {
    // Global position at a frame.
    using position = MethodId<17687963652973261387ull>;
    // Position in the parent's space.
    using localPosition = MethodId<4344411793314193505ull>;
    // Global rotation.
    using rotation = MethodId<14923399070623806620ull>;
    // Rotation in the parent's space.
    using localRotation = MethodId<1583531661200302378ull>;
    // Scale in the parent's space.
    using localScale = MethodId<6667417041107142654ull>;
    // The has-queries; default true.
    using hasPosition = MethodId<565408210559803665ull>;
    using hasLocalPosition = MethodId<5868301614370573399ull>;
    using hasRotation = MethodId<12603606745739043034ull>;
    using hasLocalRotation = MethodId<4974501335880880320ull>;
    using hasLocalScale = MethodId<14658800099796328952ull>;
};

struct Edges : Interface<Method<MethodId<18406477456549953225ull>, std::vector<EdgeData>(const IdSet&)>> {
    // Links whose two ends both lie in the set. Default: none.
    using edges = MethodId<18406477456549953225ull>;
};

struct Hierarchy : Interface<Method<MethodId<1766324674945530631ull>, Entity3d_id(const Entity3d_id&)>,
                             Method<MethodId<15007898451244508278ull>, std::vector<Entity3d_id>(const Entity3d_id&)>> {
    // The parent; a null id when none.
    using parent = MethodId<1766324674945530631ull>;
    // The objects whose parent it is.
    using children = MethodId<15007898451244508278ull>;
};

struct SelectionHierarchy
    : Interface<Method<MethodId<14492369263261390942ull>, std::vector<Entity3d_id>(const Entity3d_id&)>,
                Method<MethodId<15007898451244508278ull>, std::vector<Entity3d_id>(const Entity3d_id&)>,
                Method<MethodId<15619681898319546067ull>, Entity3d_id(const Entity3d_id&, Frame)>> {
    // Parents for selection purposes, extended parents first. Default: none.
    using selectionParents = MethodId<14492369263261390942ull>;
    // Children for selection purposes.
    using children = MethodId<15007898451244508278ull>;
    // The parent at a frame.
    using parentAtFrame = MethodId<15619681898319546067ull>;
};

struct Selection
    : Interface<Method<MethodId<7788036692503141180ull>, bool(const Entity3d_id&)>,
                Method<MethodId<4570837055655676071ull>, std::string(const Entity3d_id&)>,
                Method<MethodId<13696235596424058653ull>, model::CustomSelectionPolicy(const Entity3d_id&)>> {
    // The object may be selected. Default: true.
    using isSelectable = MethodId<7788036692503141180ull>;
    // Name compared by type filters. Default: empty.
    using selectionType = MethodId<4570837055655676071ull>;
    // How the object joins a selection. Default: the policy rule is skipped.
    using customSelectionPolicy = MethodId<13696235596424058653ull>;
};

struct Locks : Interface<Method<MethodId<17744640628885229950ull>, common::Vector3b(const Entity3d_id&)>,
                         Method<MethodId<13404948345138365231ull>, common::Vector3b(const Entity3d_id&)>,
                         Method<MethodId<6745714633960602979ull>, common::Vector3b(const Entity3d_id&)>> {
    // Axes (x, y, z) locked against rotation, translation, scaling. Default: none.
    using rotateLocks = MethodId<17744640628885229950ull>;
    using translateLocks = MethodId<13404948345138365231ull>;
    using scaleLocks = MethodId<6745714633960602979ull>;
};

struct Visibility
    : Interface<Method<MethodId<2112479016212922079ull>, model::ObjectVisibility(const Entity3d_id&, Frame)>,
                Method<MethodId<10042458050194138213ull>, bool(const Entity3d_id&)>,
                Method<MethodId<9435987551121402949ull>,
                       void(const Entity3d_id&, model::ObjectVisibility, Frame, session::Session&)>> {
    // Visibility at a frame.
    using visibility = MethodId<2112479016212922079ull>;
    // Kept for outside processors; no caller here.
    using visibilityCheck = MethodId<10042458050194138213ull>;
    // Writes the visibility through the open session.
    using setVisibility = MethodId<9435987551121402949ull>;
};

struct FixationState
    : Interface<Method<MethodId<16817825303727760731ull>, bool(const Entity3d_id&)>,
                Method<MethodId<3541641735209588573ull>, bool(const Entity3d_id&)>,
                Method<MethodId<9198756934635931837ull>, void(const IdSet&, bool, session::Session&)>> {
    // The object is currently fixed.
    using isFixed = MethodId<16817825303727760731ull>;
    // The object can be fixed at all. Default: false.
    using hasFixation = MethodId<3541641735209588573ull>;
    // Fixes or frees every object of the set.
    using setFixed = MethodId<9198756934635931837ull>;
};

struct Naming : Interface<Method<MethodId<12661511911333414066ull>, std::string(const Entity3d_id&)>,
                          Method<MethodId<285249495070445962ull>, std::string(const Entity3d_id&)>,
                          Method<MethodId<2540191434980929653ull>, Entity3d_id(const std::string&)>,
                          Method<MethodId<18211424296915679549ull>, std::vector<std::string>()>,
                          Method<MethodId<11435468233486376875ull>, std::vector<Entity3d_id>()>,
                          Method<MethodId<3180619962463416388ull>, IdSet(const IdSet&, Frame, ManipulationMode)>,
                          Method<MethodId<13244736548162005577ull>, std::unordered_set<Guid>(const IdSet&)>,
                          Method<MethodId<10741792001142855355ull>,
                                 common::GenericId<model::ModelObject>(const Tool_object_id&, bool)>> {
    // Display name.
    using objectName = MethodId<12661511911333414066ull>;
    // Type name.
    using typeName = MethodId<285249495070445962ull>;
    // The object with that name; null when none.
    using findByName = MethodId<2540191434980929653ull>;
    using allNames = MethodId<18211424296915679549ull>;
    using allIds = MethodId<11435468233486376875ull>;
    // Further objects a gizmo moves with the given ones. Default: none.
    using idsForManipulation = MethodId<3180619962463416388ull>;
    // Animation layers holding the objects.
    using layerIds = MethodId<13244736548162005577ull>;
    // The model object that stands for an inner object.
    using modelObjectFor = MethodId<10741792001142855355ull>;
};

struct Behaviours
    : Interface<Method<MethodId<6638563792625268770ull>,
                       std::vector<const model::Behaviour*>(std::type_index, const Entity3d_id&)>,
                Method<MethodId<3912985079857758925ull>, common::GenericId<model::Behaviour>(const IdSet&)>,
                Method<MethodId<6518238005142837475ull>, bool()>> {
    // The object's behaviours of a dynamic type, not owned.
    using behaviours = MethodId<6638563792625268770ull>;
    // The rig description behaviour the objects belong to; null when none or ambiguous.
    using rigBehaviour = MethodId<3912985079857758925ull>;
    // Kept for outside processors; no caller here.
    using behavioursFlag = MethodId<6518238005142837475ull>;
};

struct Access
    : Interface<
          Method<MethodId<3346740964413930118ull>, common::GenericId<model::Data>(const Entity3d_id&, EntityDataType)>,
          Method<MethodId<11148075549882758442ull>,
                 void(const Entity3d_id&, EntityDataType, const model::DataValue&, Frame)>,
          Method<MethodId<7218090173876570523ull>, void(const Entity3d_id&, EntityDataType, Frame)>,
          Method<MethodId<15123288213591924696ull>,
                 void(const std::vector<std::pair<Entity3d_id, Entity3d_id>>&, Frame)>,
          Method<MethodId<16242220736699051195ull>,
                 std::shared_ptr<session::entity_access::EntityProperty>(const Entity3d_id&, Frame)>,
          Method<MethodId<335948159039093751ull>,
                 void(const Entity3d_id&, Frame,
                      const std::shared_ptr<const session::entity_access::EntityProperty>&)>> {
    // Scene data that holds an entity value; null when the processor keeps it itself.
    using dataIdToStore = MethodId<3346740964413930118ull>;
    // Stores a value that the processor keeps itself.
    using storeData = MethodId<11148075549882758442ull>;
    // Told after every change of an entity value.
    using entityWasChanged = MethodId<7218090173876570523ull>;
    using copyData = MethodId<15123288213591924696ull>;
    using saveProperty = MethodId<16242220736699051195ull>;
    using restoreProperty = MethodId<335948159039093751ull>;
};

struct Executable
    : Interface<Method<MethodId<5290453788319874332ull>, std::vector<std::unique_ptr<session::tools::Data>>()>,
                Method<MethodId<12480919645992828566ull>, void(Frame, const std::vector<const session::tools::Data*>&)>,
                Method<MethodId<9151398612270978292ull>, void(session::entity_access::ExecutionContext&)>,
                Method<MethodId<9318751012273091821ull>, void(const session::entity_access::ExecutionContext&)>,
                Method<MethodId<5555034741539595234ull>, bool(const layers::index::FramesIndices&)>,
                Method<MethodId<10294224143324359738ull>, void(const layers::index::FramesIndices&)>,
                Method<MethodId<9990737789297102077ull>, ExecutionPolicy()>,
                Method<MethodId<10051411232333910941ull>, bool()>, Method<MethodId<11147873921723799872ull>, bool()>,
                Method<MethodId<18223561271491009745ull>, bool()>,
                Method<MethodId<4876377546162068156ull>, UpdateFn(UpdateFn, RelaxationType)>,
                Method<MethodId<15298876983459947218ull>, UpdateFn(UpdateFn, RelaxationType)>,
                Method<MethodId<7890199641054923862ull>, void()>> {
    using initialToolData = MethodId<5290453788319874332ull>;
    using restoreState = MethodId<12480919645992828566ull>;
    using attachContext = MethodId<9151398612270978292ull>;
    using detachContext = MethodId<9318751012273091821ull>;
    // Default: true.
    using successUpdateCheck = MethodId<5555034741539595234ull>;
    using prepareUpdate = MethodId<10294224143324359738ull>;
    using executionPolicy = MethodId<9990737789297102077ull>;
    // Defaults: false.
    using isCyclical = MethodId<10051411232333910941ull>;
    using isModifier = MethodId<11147873921723799872ull>;
    using isStatic = MethodId<18223561271491009745ull>;
    using wrapUpdate = MethodId<4876377546162068156ull>;
    using wrapPreviewUpdate = MethodId<15298876983459947218ull>;
    // Called, when set, before idsForManipulation is asked.
    using prepareManipulation = MethodId<7890199641054923862ull>;
};

struct View
    : Interface<
          Method<MethodId<17139941522737097505ull>, const view::Object&()>,
          Method<MethodId<7397394340537011840ull>, void(const FieldValue&, const std::string&, const Entity3d_id&)>,
          Method<MethodId<8844335088077079204ull>, FieldValue(const std::string&, const Entity3d_id&)>> {
    // Root of the processor's object tree; callers copy what they need at once.
    using viewObject = MethodId<17139941522737097505ull>;
    // Sets one field (value, field name, object).
    using setFieldValue = MethodId<7397394340537011840ull>;
    // Reads one field (field name, object).
    using fieldValue = MethodId<8844335088077079204ull>;
};

struct Deletion : Interface<Method<MethodId<8637463055251281151ull>, void()>> {
    // Deletes the processor's objects when the user deletes objects that all belong to it.
    using deleteObjects = MethodId<8637463055251281151ull>;
};

// Defaults that callers use for unset methods.
namespace defaults {
inline bool hasData(const Entity3d_id&) {
    return true;
}
inline bool isStatic() {
    return false;
}
inline bool isCyclical() {
    return false;
}
inline bool isModifier() {
    return false;
}
inline bool successUpdateCheck(const layers::index::FramesIndices&) {
    return true;
}
}  // namespace defaults

// The default of Behaviours::behaviours: no behaviours.
inline std::vector<const model::Behaviour*> findFirstEntityFn(std::type_index, const Entity3d_id&) {
    return {};
}

}  // namespace domain::scene::entity3d::interfaces
