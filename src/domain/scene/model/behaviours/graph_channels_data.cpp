#include "domain/scene/model/behaviours/graph_channels_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

GraphChannelsData::GraphChannelsData() = default;
GraphChannelsData::~GraphChannelsData() = default;

namespace {

void registerGraphChannelsData() {
    rttr::registration::class_<GraphChannelsData> registration("GraphChannelsData");
    reg_class(registration, "");
    reg_property(registration, "ids", "", &GraphChannelsData::ids);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool graphChannelsDataRegistered = (registerGraphChannelsData(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
