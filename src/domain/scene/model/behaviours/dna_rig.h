#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The DNA rig of an object.
class DnaRig : public Behaviour {
public:
    DnaRig();
    ~DnaRig() override;

    // Lists the Data whose values are the names of the rig's GUI controls; gui_controls_values lists the Data whose
    // values are those controls' values (string data).
    std::vector<DataRef<std::string>> gui_controls_names;
    // Gui controls values (float data).
    std::vector<DataRef<float>> gui_controls_values;
    // Links the DnaAsset that holds the DNA file (a DnaAsset asset).
    AssetRef<assets::DnaAsset> dna;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
