#include "domain/scene/model/behaviours/proto_point.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoPoint::ProtoPoint() = default;
ProtoPoint::~ProtoPoint() = default;

const Registration<ProtoPoint> protoPointRegistration{"ProtoPoint",
                                                      "",
                                                      {
                                                          {"affect_parent", "", &ProtoPoint::affect_parent},
                                                      }};

}  // namespace domain::scene::model::behaviour
