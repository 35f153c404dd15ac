#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The export options of one object.
class FbxExport : public Behaviour {
public:
    FbxExport();
    ~FbxExport() override;

    // The Euler order of the object's exported node, numbered as the FBX SDK's rotation orders: 0 XYZ, 1 XZY, 2 YZX, 3
    // YXZ, 4 ZXY (int data, 0 while null).
    DataRefDef<int, 7> rotation_order;
    // If this is enabled, the object is exported to the FBX format (bool data, true while null).
    DataRefDef<bool, 6> is_exported;
    // (null ids count as true) select which animation curves of the object are written: with a flag off, no keys are
    // written for the translation (bool data, true while null).
    DataRefDef<bool, 6> export_translate_animation;
    // (null ids count as true) select which animation curves of the object are written: with a flag off, no keys are
    // written for the translation (bool data, true while null).
    DataRefDef<bool, 6> export_rotate_animation;
    // (null ids count as true) select which animation curves of the object are written: with a flag off, no keys are
    // written for the translation (bool data, true while null).
    DataRefDef<bool, 6> export_scale_animation;
    // Decides the exported name when the export dialog does not decide it for all objects: false (also for a null id)
    // exports the object's name with (bool data, false while null).
    DataRefDef<bool, 5> use_namespace;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
