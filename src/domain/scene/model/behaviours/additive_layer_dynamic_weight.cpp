#include "domain/scene/model/behaviours/additive_layer_dynamic_weight.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AdditiveLayerDynamicWeight::AdditiveLayerDynamicWeight() = default;
AdditiveLayerDynamicWeight::~AdditiveLayerDynamicWeight() = default;

namespace {

void registerAdditiveLayerDynamicWeight() {
    rttr::registration::class_<AdditiveLayerDynamicWeight> registration("AdditiveLayerDynamicWeight");
    reg_class(registration, "");
    reg_property(registration, "layer_id", "Additive layer id", &AdditiveLayerDynamicWeight::layer_id);
    reg_property(registration, "weight", "Weight", &AdditiveLayerDynamicWeight::weight);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool additiveLayerDynamicWeightRegistered = (registerAdditiveLayerDynamicWeight(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
