#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Holds the quick rigging tool's data.
class QrtInfo : public Behaviour {
public:
    QrtInfo();
    ~QrtInfo() override;

    // A JSON text of the quick rigging tool's data, stored and copied as an opaque text; no reader in the system parses
    // it.
    std::string qrt_json;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
