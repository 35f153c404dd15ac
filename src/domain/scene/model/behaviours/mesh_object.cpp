#include "domain/scene/model/behaviours/mesh_object.h"

#include "domain/scene/model/behaviours/dynamic.h"
#include "domain/scene/model/behaviours/material.h"
#include "domain/scene/model/behaviours/texture_container.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

MeshObject::MeshObject() = default;
MeshObject::~MeshObject() = default;

namespace {

void registerMeshObject() {
    rttr::registration::class_<MeshObject> registration("MeshObject");
    reg_class(registration, "");
    reg_property(registration, "mesh", "", &MeshObject::mesh);
    reg_property(registration, "mesh_dependency", "", &MeshObject::mesh_dependency);
    reg_property(registration, "mesh_blendshapes", "", &MeshObject::mesh_blendshapes);
    reg_property(registration, "linked_objects", "A list of Joints linked to the mesh.", &MeshObject::linked_objects);
    reg_property(registration, "textures", "", &MeshObject::textures);
    reg_property(registration, "bindShapeMatrix", "", &MeshObject::bindShapeMatrix);
    reg_property(registration, "render_layer", "", &MeshObject::render_layer);
    reg_property(registration, "is_transparent", "If this is enabled, the mesh object is rendered as transparent.", &MeshObject::is_transparent);
    reg_property(registration, "is_both_side", "Defines if the object should be rendered as two side object", &MeshObject::is_both_side);
    reg_property(registration, "always_show_textures", "If this is enabled, textures applied to the mesh are always visible, event under Edit Modes. (such as Point Controller Mode) where they normally aren't.", &MeshObject::always_show_textures);
    reg_property(registration, "ignore_joints_visibility", "If this is enabled, the mesh object is not affected by hiding or unhiding Joints linked to it.", &MeshObject::ignore_joints_visibility);
    reg_property(registration, "use_color", "", &MeshObject::use_color);
    reg_property(registration, "color", "", &MeshObject::color);
    reg_property(registration, "blendshapes_data", "", &MeshObject::blendshapes_data);
    reg_property(registration, "materials", "", &MeshObject::materials);
    reg_property(registration, "materials_link", "", &MeshObject::materials_link);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool meshObjectRegistered = (registerMeshObject(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
