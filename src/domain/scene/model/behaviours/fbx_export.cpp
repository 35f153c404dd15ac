#include "domain/scene/model/behaviours/fbx_export.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

FbxExport::FbxExport() = default;
FbxExport::~FbxExport() = default;

const Registration<FbxExport> fbxExportRegistration{
    "FbxExport",
    "",
    {
        {"rotation_order",
         "This parameter sets the rotation order used for the selected object. When you export your animation, custom "
         "rotation order might be necessary to bypass the gimbal lock problem. This problem does not occur in Vorthane "
         "itself because instead of Euler angles it uses quaternions for calculating rotations.",
         &FbxExport::rotation_order},
        {"is_exported",
         "If this is enabled, the object is exported to the FBX format. Otherwise, the object is ignored during "
         "export.",
         &FbxExport::is_exported},
        {"export_translate_animation",
         "If this is enabled, the object's transations (changes in its coordinates) are exported to the FBX format. "
         "Otherwise, they are ignored.",
         &FbxExport::export_translate_animation},
        {"export_rotate_animation",
         "If this is enabled, the object's rotations (changes in its spatial orientation) are exported to the FBX "
         "format. Otherwise, they are ignored",
         &FbxExport::export_rotate_animation},
        {"export_scale_animation",
         "If this is enabled, the object's scale is exported to the FBX format. Otherwise, the scale reamains "
         "constant.",
         &FbxExport::export_scale_animation},
        {"use_namespace", "", &FbxExport::use_namespace},
    }};

}  // namespace domain::scene::model::behaviour
