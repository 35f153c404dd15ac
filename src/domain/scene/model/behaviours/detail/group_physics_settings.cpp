// Physics settings, auto physics, secondary motion and fulcrum behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/auto_physics.cpp"
#include "domain/scene/model/behaviours/autophysics_apply.cpp"
#include "domain/scene/model/behaviours/compensation_motion.cpp"
#include "domain/scene/model/behaviours/fulcrum_group.cpp"
#include "domain/scene/model/behaviours/fulcrum_point.cpp"
#include "domain/scene/model/behaviours/physics_corrector.cpp"
#include "domain/scene/model/behaviours/physics_point.cpp"
#include "domain/scene/model/behaviours/physics_settings.cpp"
#include "domain/scene/model/behaviours/rb_to_triangle.cpp"
#include "domain/scene/model/behaviours/secondary_motion.cpp"
#include "domain/scene/model/behaviours/separation_motion.cpp"
#include "domain/scene/model/behaviours/separation_of_motion.cpp"
#include "domain/scene/model/behaviours/spring_secondary_motion.cpp"
