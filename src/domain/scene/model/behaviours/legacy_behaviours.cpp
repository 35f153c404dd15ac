#include "domain/scene/model/behaviours/legacy_behaviours.h"

#include "domain/scene/model/behaviours/classic_chain.h"
#include "domain/scene/model/behaviours/relaxation_point.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

JacobianChain::JacobianChain() = default;
JacobianChain::~JacobianChain() = default;

LimitDistanceConstraint::LimitDistanceConstraint() = default;
LimitDistanceConstraint::~LimitDistanceConstraint() = default;

LimitRotationConstraint::LimitRotationConstraint() = default;
LimitRotationConstraint::~LimitRotationConstraint() = default;

TwistSpreading::TwistSpreading() = default;
TwistSpreading::~TwistSpreading() = default;

namespace {

void registerJacobianChain() {
    rttr::registration::class_<JacobianChain> registration("JacobianChain");
    reg_class(registration, "");
    reg_property(registration, "chain", "", &JacobianChain::chain);
    reg_property(registration, "is_active", "", &JacobianChain::is_active);
}

void registerLimitDistanceConstraint() {
    rttr::registration::class_<LimitDistanceConstraint> registration("LimitDistanceConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_point", "", &LimitDistanceConstraint::parent_point);
    reg_property(registration, "child_point", "", &LimitDistanceConstraint::child_point);
    reg_property(registration, "min_length", "", &LimitDistanceConstraint::min_length);
    reg_property(registration, "max_length", "", &LimitDistanceConstraint::max_length);
    reg_property(registration, "affected_parent", "", &LimitDistanceConstraint::affected_parent);
    reg_property(registration, "affected_child", "", &LimitDistanceConstraint::affected_child);
    reg_property(registration, "is_active", "", &LimitDistanceConstraint::is_active);
}

void registerLimitRotationConstraint() {
    rttr::registration::class_<LimitRotationConstraint> registration("LimitRotationConstraint");
    reg_class(registration, "");
    reg_property(registration, "frame_parent", "", &LimitRotationConstraint::frame_parent);
    reg_property(registration, "parent_space_frame", "", &LimitRotationConstraint::parent_space_frame);
    reg_property(registration, "frame_child", "", &LimitRotationConstraint::frame_child);
    reg_property(registration, "child_space_frame", "", &LimitRotationConstraint::child_space_frame);
    reg_property(registration, "min_angles", "", &LimitRotationConstraint::min_angles);
    reg_property(registration, "max_angles", "", &LimitRotationConstraint::max_angles);
    reg_property(registration, "rotation_offset", "", &LimitRotationConstraint::rotation_offset);
    reg_property(registration, "child_rotation_offset", "", &LimitRotationConstraint::child_rotation_offset);
    reg_property(registration, "affected_parent", "", &LimitRotationConstraint::affected_parent);
    reg_property(registration, "affected_child", "", &LimitRotationConstraint::affected_child);
    reg_property(registration, "is_active", "", &LimitRotationConstraint::is_active);
}

void registerTwistSpreading() {
    rttr::registration::class_<TwistSpreading> registration("TwistSpreading");
    reg_class(registration, "");
    reg_property(registration, "frames", "", &TwistSpreading::frames);
    reg_property(registration, "is_active", "", &TwistSpreading::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool legacyBehavioursRegistered = (registerJacobianChain(), registerLimitDistanceConstraint(), registerLimitRotationConstraint(), registerTwistSpreading(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
