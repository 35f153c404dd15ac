#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Lists Data that become the object's local data; it is read from scene files and replaced at once.
class EnforceLocalCopy : public Behaviour {
public:
    EnforceLocalCopy();
    ~EnforceLocalCopy() override;

    // Data that become the object's local data when the scene is read (data of any type).
    std::vector<DataId> data;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
