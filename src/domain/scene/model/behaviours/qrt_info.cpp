#include "domain/scene/model/behaviours/qrt_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

QrtInfo::QrtInfo() = default;
QrtInfo::~QrtInfo() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<QrtInfo> registration("QrtInfo");
    reg_class(registration, "");
    reg_property(registration, "qrt_json", "", &QrtInfo::qrt_json);
}
