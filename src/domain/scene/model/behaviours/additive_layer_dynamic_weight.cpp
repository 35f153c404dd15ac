#include "domain/scene/model/behaviours/additive_layer_dynamic_weight.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AdditiveLayerDynamicWeight::AdditiveLayerDynamicWeight() = default;
AdditiveLayerDynamicWeight::~AdditiveLayerDynamicWeight() = default;

const Registration<AdditiveLayerDynamicWeight> additiveLayerDynamicWeightRegistration{
    "AdditiveLayerDynamicWeight",
    "",
    {
        {"layer_id", "Additive layer id", &AdditiveLayerDynamicWeight::layer_id},
        {"weight", "Weight", &AdditiveLayerDynamicWeight::weight},
    }};

}  // namespace domain::scene::model::behaviour
