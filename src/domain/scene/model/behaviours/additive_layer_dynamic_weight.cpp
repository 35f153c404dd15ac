#include "domain/scene/model/behaviours/additive_layer_dynamic_weight.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

AdditiveLayerDynamicWeight::AdditiveLayerDynamicWeight() = default;
AdditiveLayerDynamicWeight::~AdditiveLayerDynamicWeight() = default;

}  // namespace domain::scene::model::behaviour

RTTR_REGISTRATION {
    using namespace domain::scene::model::behaviour;
    rttr::registration::class_<AdditiveLayerDynamicWeight> registration("AdditiveLayerDynamicWeight");
    reg_class(registration, "");
    reg_property(registration, "layer_id", "Additive layer id", &AdditiveLayerDynamicWeight::layer_id);
    reg_property(registration, "weight", "Weight", &AdditiveLayerDynamicWeight::weight);
}
