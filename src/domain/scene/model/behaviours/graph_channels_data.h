#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// Replaces the channels that the graph editor lists for the carrying object.
class GraphChannelsData : public Behaviour {
public:
    GraphChannelsData();
    ~GraphChannelsData() override;

    // Ids (data of any type).
    std::vector<DataId> ids;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
