#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// The DNA rig of an object.
class DnaRig : public Behaviour {
public:
    DnaRig();
    ~DnaRig() override;

    // Gui controls names (string data).
    std::vector<DataRef<std::string>> gui_controls_names;
    // Gui controls values (float data).
    std::vector<DataRef<float>> gui_controls_values;
    // Dna (a DnaAsset asset).
    AssetRef<assets::DnaAsset> dna;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
