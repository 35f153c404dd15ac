// Animation and tool data, dynamic and preserved data behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/additive_layer_dynamic_weight.cpp"
#include "domain/scene/model/behaviours/animation_info.cpp"
#include "domain/scene/model/behaviours/auto_posing_info.cpp"
#include "domain/scene/model/behaviours/auto_posing_link.cpp"
#include "domain/scene/model/behaviours/custom_behaviour.cpp"
#include "domain/scene/model/behaviours/dynamic.cpp"
#include "domain/scene/model/behaviours/dynamic_behaviour.cpp"
#include "domain/scene/model/behaviours/enforce_local_copy.cpp"
#include "domain/scene/model/behaviours/enforce_save_data.cpp"
#include "domain/scene/model/behaviours/fixation.cpp"
#include "domain/scene/model/behaviours/graph_channels_data.cpp"
#include "domain/scene/model/behaviours/interpolation_controller.cpp"
#include "domain/scene/model/behaviours/preserved_data.cpp"
#include "domain/scene/model/behaviours/tool_fixation.cpp"
