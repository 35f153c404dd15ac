#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Per-axis locks for the manipulators.
class ManipulatorLocker : public Behaviour {
public:
    ManipulatorLocker();
    ~ManipulatorLocker() override;

    // Sets axes (X, Y and Z) along which the object can be translated (Vector3b data, all false while null).
    DataRefDef<Vector3b, 4> translate;
    // Sets axes across which the object can be rotated (Vector3b data, all false while null).
    DataRefDef<Vector3b, 4> rotate;
    // Sets axes along which the object can be scaled (Vector3b data, all false while null).
    DataRefDef<Vector3b, 4> scale;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
