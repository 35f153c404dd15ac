#include "domain/scene/model/behaviours/technical_links.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/proto_box.h"
#include "domain/scene/model/behaviours/proto_inner_union_behaviour.h"
#include "domain/scene/model/behaviours/proto_point.h"
#include "domain/scene/model/behaviours/rigid_body_view.h"

namespace domain::scene::model::behaviour {

TechnicalLinks::TechnicalLinks() = default;
TechnicalLinks::~TechnicalLinks() = default;

const Registration<TechnicalLinks> technicalLinksRegistration{
    "TechnicalLinks",
    "",
    {
        {"joint", "", &TechnicalLinks::joint},
        {"main_direction_joint", "", &TechnicalLinks::main_direction_joint},
        {"box", "", &TechnicalLinks::box},
        {"rigid_body", "", &TechnicalLinks::rigid_body},
        {"inner", "", &TechnicalLinks::inner},
        {"direction_point", "", &TechnicalLinks::direction_point},
        {"additional_point", "", &TechnicalLinks::additional_point},
        {"additional_joint", "", &TechnicalLinks::additional_joint},
        {"end_finger", "", &TechnicalLinks::end_finger},
        {"user_additional_point", "", &TechnicalLinks::user_additional_point},
        {"manual_points", "", &TechnicalLinks::manual_points},
        {"additional_boxes", "", &TechnicalLinks::additional_boxes},
        {"additional_parent", "", &TechnicalLinks::additional_parent},
        {"custom_point_rotation", "", &TechnicalLinks::custom_point_rotation},
    }};

}  // namespace domain::scene::model::behaviour
