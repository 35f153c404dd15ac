#include "domain/scene/model/behaviours/proto_spline_ik.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/technical_links.h"

namespace domain::scene::model::behaviour {

ProtoSplineIk::ProtoSplineIk() = default;
ProtoSplineIk::~ProtoSplineIk() = default;

const Registration<ProtoSplineIk> protoSplineIkRegistration{"ProtoSplineIk",
                                                            "",
                                                            {
                                                                {"tech_links", "", &ProtoSplineIk::tech_links},
                                                                {"joints", "", &ProtoSplineIk::joints},
                                                            }};

}  // namespace domain::scene::model::behaviour
