#include "domain/scene/model/behaviours/graph_channels_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

GraphChannelsData::GraphChannelsData() = default;
GraphChannelsData::~GraphChannelsData() = default;

const Registration<GraphChannelsData> graphChannelsDataRegistration{"GraphChannelsData",
                                                                    "",
                                                                    {
                                                                        {"ids", "", &GraphChannelsData::ids},
                                                                    }};

}  // namespace domain::scene::model::behaviour
