#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index_container.hpp>
#include <fmt/format.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/base_editor_viewers/data_editor_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/audio.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/box_view.h"
#include "domain/scene/model/behaviours/camera.h"
#include "domain/scene/model/behaviours/center_of_mass.h"
#include "domain/scene/model/behaviours/collision_material.h"
#include "domain/scene/model/behaviours/edge_view.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/limb_direction.h"
#include "domain/scene/model/behaviours/locator.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "domain/scene/model/behaviours/point.h"
#include "domain/scene/model/behaviours/proto_box.h"
#include "domain/scene/model/behaviours/proto_center_of_mass.h"
#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"
#include "domain/scene/model/behaviours/proto_point.h"
#include "domain/scene/model/behaviours/proto_spline_ik.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "domain/scene/model/behaviours/rigid_body_view.h"
#include "domain/scene/model/behaviours/spline_ik.h"
#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::model {

namespace {
namespace mi = boost::multi_index;
namespace b = behaviour;

// One row of the readable type names; a lower row ranks higher.
struct ObjectTypeName {
    std::string type;
    std::string readableTypeName;
    std::uint64_t rowIndex = 0;
};

struct byType {};
struct byReadableName {};

using ObjectTypeNames = mi::multi_index_container<
    ObjectTypeName,
    mi::indexed_by<mi::hashed_unique<mi::tag<byType>, mi::member<ObjectTypeName, std::string, &ObjectTypeName::type>>,
                   mi::hashed_unique<mi::tag<byReadableName>,
                                     mi::member<ObjectTypeName, std::string, &ObjectTypeName::readableTypeName>>>>;

// The ranked classes, most specific first: Transform and Basic, which nearly every
// object has, come last so that any more specific behaviour names the object.
const std::vector<std::pair<rttr::type, std::string>> kObjectTypeNameRows{
    {rttr::type::get<b::ProtoBox>(), "Proto Box"},
    {rttr::type::get<b::ProtoInnerUnionBehaviour>(), "Proto Inner"},
    {rttr::type::get<b::ProtoPoint>(), "Proto Point"},
    {rttr::type::get<b::TechnicalLinks>(), "Rig Element"},
    {rttr::type::get<b::RigidBodyView>(), "Proto Rigid Body"},
    {rttr::type::get<b::ProtoCenterOfMass>(), "Proto Center of Mass"},
    {rttr::type::get<b::Locator>(), "Locator"},
    {rttr::type::get<b::ProtoSplineIk>(), "Proto Spline IK"},
    {rttr::type::get<b::Audio>(), "Audio"},
    {rttr::type::get<b::SplineIk>(), "Spline IK"},
    {rttr::type::get<b::BoxView>(), "Box"},
    {rttr::type::get<b::CenterOfMass>(), "Center of Mass"},
    {rttr::type::get<b::LimbDirection>(), "Limb Direction"},
    {rttr::type::get<b::EdgeView>(), "Edge"},
    {rttr::type::get<b::Joint>(), "Joint"},
    {rttr::type::get<b::MeshObject>(), "Mesh Object"},
    {rttr::type::get<b::Point>(), "Point"},
    {rttr::type::get<b::RigidBody>(), "Rigid Body"},
    {rttr::type::get<b::Camera>(), "Camera Object"},
    {rttr::type::get<b::CollisionMaterial>(), "Collider"},
    {rttr::type::get<b::Transform>(), "Transform"},
    {rttr::type::get<b::Basic>(), "Basic"},
};

// Built on first use, when every class is registered under its own name; the first row
// wins a clash of either key.
ObjectTypeNames fillObjectTypeNames() {
    ObjectTypeNames names;
    for (std::size_t i = 0; i < kObjectTypeNameRows.size(); ++i) {
        const auto& [type, readable] = kObjectTypeNameRows[i];
        names.insert(ObjectTypeName{type.get_name().to_string(), readable, i});
    }
    return names;
}

const ObjectTypeNames& objectTypeNames() {
    static const ObjectTypeNames names = fillObjectTypeNames();
    return names;
}

const ObjectTypeName* entryOf(const ObjectTypeNames& names, const std::string& type) {
    const auto& index = names.get<byType>();
    auto found = index.find(type);
    return found == index.end() ? nullptr : &*found;
}

const ObjectTypeName* entryOfReadable(const ObjectTypeNames& names, const std::string& readable) {
    const auto& index = names.get<byReadableName>();
    auto found = index.find(readable);
    return found == index.end() ? nullptr : &*found;
}
}  // namespace

void BehaviourEditorBaseImpl::setObjectTypeName(Topology& topology, Data_value_storage& staticFrame,
                                                Animation_frames& animationFrames, SettingsBuffer& staticSettingsBuffer,
                                                descriptions::Storage& descriptionStorage, const ObjectId& objectId,
                                                const rttr::type& rttrType) {
    const ObjectTypeNames& names = objectTypeNames();
    auto& objects = topology.objects();
    const auto& byId = objects.get<index::byId>();
    auto object = byId.find(objectId);
    if (object == byId.end()) {
        throw common::ZvkException(fmt::format("Object with id {} doesn't exist", objectId));
    }
    const std::string typeName = rttrType.get_name().to_string();
    const ObjectTypeName* added = entryOf(names, typeName);
    const ObjectTypeName* current = entryOfReadable(names, object->typeName);

    std::string newName;
    if (current == nullptr) {
        newName = added != nullptr ? added->readableTypeName : typeName;
    } else if (added != nullptr && added->rowIndex < current->rowIndex) {
        newName = added->readableTypeName;
    } else {
        return;
    }

    objects.modify(object, [&](ModelObject& changed) { changed.typeName = newName; });

    // The Basic behaviour mirrors the type name into a text data.
    const auto& byTypeAndObject = topology.behaviours().get<index::byTypeAndObjectId>();
    auto basic = byTypeAndObject.find(std::make_pair(std::type_index(typeid(b::Basic)), objectId));
    if (basic == byTypeAndObject.end()) return;
    const DataEditorBaseImpl::DataId typeData = static_cast<const b::Basic&>(**basic).type_selectable;
    if (typeData.isNull()) return;
    (void)descriptionStorage;
    (void)staticSettingsBuffer;
    DataEditorBaseImpl::setDataValue(topology, staticFrame, animationFrames, typeData, Data::Value(newName));
}

}  // namespace domain::scene::model
