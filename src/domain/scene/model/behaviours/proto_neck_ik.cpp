#include "domain/scene/model/behaviours/proto_neck_ik.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/technical_links.h"

namespace domain::scene::model::behaviour {

ProtoNeckIk::ProtoNeckIk() = default;
ProtoNeckIk::~ProtoNeckIk() = default;

const Registration<ProtoNeckIk> protoNeckIkRegistration{"ProtoNeckIk",
                                                        "",
                                                        {
                                                            {"tech_links", "", &ProtoNeckIk::tech_links},
                                                            {"joints", "", &ProtoNeckIk::joints},
                                                            {"axis", "", &ProtoNeckIk::axis},
                                                            {"negate_axis", "", &ProtoNeckIk::negate_axis},
                                                            {"use_offsets", "", &ProtoNeckIk::use_offsets},
                                                        }};

}  // namespace domain::scene::model::behaviour
