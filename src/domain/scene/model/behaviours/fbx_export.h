#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The export options of one object.
class FbxExport : public Behaviour {
public:
    FbxExport();
    ~FbxExport() override;

    // This parameter sets the rotation order used for the selected object (int data, 0 while null).
    DataRefDef<int, 7> rotation_order;
    // If this is enabled, the object is exported to the FBX format (bool data, true while null).
    DataRefDef<bool, 6> is_exported;
    // If this is enabled, the object's transations (changes in its coordinates) are exported to the FBX format (bool data, true while null).
    DataRefDef<bool, 6> export_translate_animation;
    // If this is enabled, the object's rotations (changes in its spatial orientation) are exported to the FBX format (bool data, true while null).
    DataRefDef<bool, 6> export_rotate_animation;
    // If this is enabled, the object's scale is exported to the FBX format (bool data, true while null).
    DataRefDef<bool, 6> export_scale_animation;
    // Use namespace (bool data, false while null).
    DataRefDef<bool, 5> use_namespace;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
