#include "domain/scene/model/behaviours/translation_constraint.h"

#include "domain/scene/model/behaviours/detail/registration.h"
#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"

namespace domain::scene::model::behaviour {

TranslationConstraint::TranslationConstraint() = default;
TranslationConstraint::~TranslationConstraint() = default;

const Registration<TranslationConstraint> translationConstraintRegistration{
    "TranslationConstraint",
    "",
    {
        {"parent_frame", "", &TranslationConstraint::parent_frame},
        {"parent_space_frame", "", &TranslationConstraint::parent_space_frame},
        {"child_frame", "", &TranslationConstraint::child_frame},
        {"child_space_frame", "", &TranslationConstraint::child_space_frame},
        {"translation_offset", "", &TranslationConstraint::translation_offset},
        {"affects_parent", "", &TranslationConstraint::affects_parent},
        {"affects_child", "", &TranslationConstraint::affects_child},
        {"is_active", "", &TranslationConstraint::is_active},
    }};

}  // namespace domain::scene::model::behaviour
