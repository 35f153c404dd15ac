#include "domain/scene/model/behaviours/dna_rig.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

DnaRig::DnaRig() = default;
DnaRig::~DnaRig() = default;

const Registration<DnaRig> dnaRigRegistration{"DnaRig",
                                              "",
                                              {
                                                  {"gui_controls_names", "", &DnaRig::gui_controls_names},
                                                  {"gui_controls_values", "", &DnaRig::gui_controls_values},
                                                  {"dna", "", &DnaRig::dna},
                                              }};

}  // namespace domain::scene::model::behaviour
