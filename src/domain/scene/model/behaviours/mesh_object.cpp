#include "domain/scene/model/behaviours/mesh_object.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/dynamic.h"
#include "domain/scene/model/behaviours/material.h"
#include "domain/scene/model/behaviours/texture_container.h"

namespace domain::scene::model::behaviour {

MeshObject::MeshObject() = default;
MeshObject::~MeshObject() = default;

const Registration<MeshObject> meshObjectRegistration{
    "MeshObject",
    "",
    {
        {"mesh", "", &MeshObject::mesh},
        {"mesh_dependency", "", &MeshObject::mesh_dependency},
        {"mesh_blendshapes", "", &MeshObject::mesh_blendshapes},
        {"linked_objects", "A list of Joints linked to the mesh.", &MeshObject::linked_objects},
        {"textures", "", &MeshObject::textures},
        {"bindShapeMatrix", "", &MeshObject::bindShapeMatrix},
        {"render_layer", "", &MeshObject::render_layer},
        {"is_transparent", "If this is enabled, the mesh object is rendered as transparent.",
         &MeshObject::is_transparent},
        {"is_both_side", "Defines if the object should be rendered as two side object", &MeshObject::is_both_side},
        {"always_show_textures",
         "If this is enabled, textures applied to the mesh are always visible, event under Edit Modes. (such as Point "
         "Controller Mode) where they normally aren't.",
         &MeshObject::always_show_textures},
        {"ignore_joints_visibility",
         "If this is enabled, the mesh object is not affected by hiding or unhiding Joints linked to it.",
         &MeshObject::ignore_joints_visibility},
        {"use_color", "", &MeshObject::use_color},
        {"color", "", &MeshObject::color},
        {"blendshapes_data", "", &MeshObject::blendshapes_data},
        {"materials", "", &MeshObject::materials},
        {"materials_link", "", &MeshObject::materials_link},
    }};

}  // namespace domain::scene::model::behaviour
