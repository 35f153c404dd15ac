#include "scenecore/support/probe_behaviours.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace scene_test {

const b::Registration<Probe> probeRegistration{"Probe",
                                               "Probe of the viewer tests",
                                               {
                                                   {"label", "", &Probe::label},
                                                   {"anchor", "", &Probe::anchor},
                                                   {"asset", "", &Probe::asset},
                                                   {"gain", "", &Probe::gain},
                                                   {"raw", "", &Probe::raw},
                                                   {"active", "", &Probe::active},
                                                   {"level", "", &Probe::level},
                                                   {"base", "", &Probe::base},
                                                   {"target", "", &Probe::target},
                                                   {"anchors", "", &Probe::anchors},
                                                   {"assets", "", &Probe::assets},
                                                   {"points", "", &Probe::points},
                                                   {"switches", "", &Probe::switches},
                                                   {"links", "", &Probe::links},
                                                   {"targets", "", &Probe::targets},
                                               }};

}  // namespace scene_test

RTTR_REGISTRATION {
    rttr::registration::class_<scene_test::Unmarked>("Unmarked").constructor<>()(rttr::policy::ctor::as_raw_ptr);
}
