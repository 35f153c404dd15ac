#include "domain/scene/model/behaviours/qrt_info.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

QrtInfo::QrtInfo() = default;
QrtInfo::~QrtInfo() = default;

const Registration<QrtInfo> qrtInfoRegistration{"QrtInfo",
                                                "",
                                                {
                                                    {"qrt_json", "", &QrtInfo::qrt_json},
                                                }};

}  // namespace domain::scene::model::behaviour
