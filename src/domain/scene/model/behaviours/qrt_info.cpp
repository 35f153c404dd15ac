#include "domain/scene/model/behaviours/qrt_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

QrtInfo::QrtInfo() = default;
QrtInfo::~QrtInfo() = default;

namespace {

void registerQrtInfo() {
    rttr::registration::class_<QrtInfo> registration("QrtInfo");
    reg_class(registration, "");
    reg_property(registration, "qrt_json", "", &QrtInfo::qrt_json);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool qrtInfoRegistered = (registerQrtInfo(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
