#include "domain/scene/model/behaviours/proto_spline_ik.h"

#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/technical_links.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ProtoSplineIk::ProtoSplineIk() = default;
ProtoSplineIk::~ProtoSplineIk() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<ProtoSplineIk> registration("ProtoSplineIk");
    reg_class(registration, "");
    reg_property(registration, "tech_links", "", &ProtoSplineIk::tech_links);
    reg_property(registration, "joints", "", &ProtoSplineIk::joints);
}
