#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Holds the quick rigging tool's data.
class QrtInfo : public Behaviour {
public:
    QrtInfo();
    ~QrtInfo() override;

    // Qrt json.
    std::string qrt_json;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
