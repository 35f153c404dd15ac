#include "domain/scene/model/behaviours/dna_rig.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DnaRig::DnaRig() = default;
DnaRig::~DnaRig() = default;

namespace {

void registerDnaRig() {
    rttr::registration::class_<DnaRig> registration("DnaRig");
    reg_class(registration, "");
    reg_property(registration, "gui_controls_names", "", &DnaRig::gui_controls_names);
    reg_property(registration, "gui_controls_values", "", &DnaRig::gui_controls_values);
    reg_property(registration, "dna", "", &DnaRig::dna);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool dnaRigRegistered = (registerDnaRig(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
