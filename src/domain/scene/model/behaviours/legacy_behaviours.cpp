#include "domain/scene/model/behaviours/legacy_behaviours.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

JacobianChain::JacobianChain() = default;
JacobianChain::~JacobianChain() = default;

LimitDistanceConstraint::LimitDistanceConstraint() = default;
LimitDistanceConstraint::~LimitDistanceConstraint() = default;

LimitRotationConstraint::LimitRotationConstraint() = default;
LimitRotationConstraint::~LimitRotationConstraint() = default;

TwistSpreading::TwistSpreading() = default;
TwistSpreading::~TwistSpreading() = default;

const Registration<JacobianChain> jacobianChainRegistration{"JacobianChain",
                                                            "",
                                                            {
                                                                {"chain", "", &JacobianChain::chain},
                                                                {"is_active", "", &JacobianChain::is_active},
                                                            }};

const Registration<LimitDistanceConstraint> limitDistanceConstraintRegistration{
    "LimitDistanceConstraint",
    "",
    {
        {"parent_point", "", &LimitDistanceConstraint::parent_point},
        {"child_point", "", &LimitDistanceConstraint::child_point},
        {"min_length", "", &LimitDistanceConstraint::min_length},
        {"max_length", "", &LimitDistanceConstraint::max_length},
        {"affected_parent", "", &LimitDistanceConstraint::affected_parent},
        {"affected_child", "", &LimitDistanceConstraint::affected_child},
        {"is_active", "", &LimitDistanceConstraint::is_active},
    }};

const Registration<LimitRotationConstraint> limitRotationConstraintRegistration{
    "LimitRotationConstraint",
    "",
    {
        {"frame_parent", "", &LimitRotationConstraint::frame_parent},
        {"parent_space_frame", "", &LimitRotationConstraint::parent_space_frame},
        {"frame_child", "", &LimitRotationConstraint::frame_child},
        {"child_space_frame", "", &LimitRotationConstraint::child_space_frame},
        {"min_angles", "", &LimitRotationConstraint::min_angles},
        {"max_angles", "", &LimitRotationConstraint::max_angles},
        {"rotation_offset", "", &LimitRotationConstraint::rotation_offset},
        {"child_rotation_offset", "", &LimitRotationConstraint::child_rotation_offset},
        {"affected_parent", "", &LimitRotationConstraint::affected_parent},
        {"affected_child", "", &LimitRotationConstraint::affected_child},
        {"is_active", "", &LimitRotationConstraint::is_active},
    }};

const Registration<TwistSpreading> twistSpreadingRegistration{"TwistSpreading",
                                                              "",
                                                              {
                                                                  {"frames", "", &TwistSpreading::frames},
                                                                  {"is_active", "", &TwistSpreading::is_active},
                                                              }};

}  // namespace domain::scene::model::behaviour
