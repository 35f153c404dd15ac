#include "probe_behaviours.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace model_access_test {

const b::Registration<Probe> probeRegistration{"Probe", "Probe of the viewer tests", {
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

}  // namespace model_access_test

RTTR_REGISTRATION {
    rttr::registration::class_<model_access_test::Unmarked>("Unmarked").constructor<>()(rttr::policy::ctor::as_raw_ptr);
}
