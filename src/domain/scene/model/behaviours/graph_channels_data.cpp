#include "domain/scene/model/behaviours/graph_channels_data.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

GraphChannelsData::GraphChannelsData() = default;
GraphChannelsData::~GraphChannelsData() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<GraphChannelsData> registration("GraphChannelsData");
    reg_class(registration, "");
    reg_property(registration, "ids", "", &GraphChannelsData::ids);
}
