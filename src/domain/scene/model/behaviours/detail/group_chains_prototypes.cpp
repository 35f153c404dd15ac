// IK chain, twist, legacy constraint and rig prototype behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/classic_chain.cpp"
#include "domain/scene/model/behaviours/legacy_behaviours.cpp"
#include "domain/scene/model/behaviours/limb_direction.cpp"
#include "domain/scene/model/behaviours/proto_box.cpp"
#include "domain/scene/model/behaviours/proto_center_of_mass.cpp"
#include "domain/scene/model/behaviours/proto_edge_group.cpp"
#include "domain/scene/model/behaviours/proto_fulcrum_group.cpp"
#include "domain/scene/model/behaviours/proto_inner_union_behaviour.cpp"
#include "domain/scene/model/behaviours/proto_neck_ik.cpp"
#include "domain/scene/model/behaviours/proto_point.cpp"
#include "domain/scene/model/behaviours/proto_properties.cpp"
#include "domain/scene/model/behaviours/proto_root_constraint.cpp"
#include "domain/scene/model/behaviours/proto_spline_ik.cpp"
#include "domain/scene/model/behaviours/spline_ik.cpp"
#include "domain/scene/model/behaviours/stiff_chain.cpp"
#include "domain/scene/model/behaviours/twist.cpp"
#include "domain/scene/model/behaviours/twist_distribution.cpp"
#include "domain/scene/model/behaviours/untwist.cpp"
