#include "domain/scene/model/behaviours/fbx_export.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FbxExport::FbxExport() = default;
FbxExport::~FbxExport() = default;

namespace {

void registerFbxExport() {
    rttr::registration::class_<FbxExport> registration("FbxExport");
    reg_class(registration, "");
    reg_property(registration, "rotation_order", "This parameter sets the rotation order used for the selected object. When you export your animation, custom rotation order might be necessary to bypass the gimbal lock problem. This problem does not occur in Vorthane itself because instead of Euler angles it uses quaternions for calculating rotations.", &FbxExport::rotation_order);
    reg_property(registration, "is_exported", "If this is enabled, the object is exported to the FBX format. Otherwise, the object is ignored during export.", &FbxExport::is_exported);
    reg_property(registration, "export_translate_animation", "If this is enabled, the object's transations (changes in its coordinates) are exported to the FBX format. Otherwise, they are ignored.", &FbxExport::export_translate_animation);
    reg_property(registration, "export_rotate_animation", "If this is enabled, the object's rotations (changes in its spatial orientation) are exported to the FBX format. Otherwise, they are ignored", &FbxExport::export_rotate_animation);
    reg_property(registration, "export_scale_animation", "If this is enabled, the object's scale is exported to the FBX format. Otherwise, the scale reamains constant.", &FbxExport::export_scale_animation);
    reg_property(registration, "use_namespace", "", &FbxExport::use_namespace);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool fbxExportRegistered = (registerFbxExport(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
