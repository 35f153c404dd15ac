#include "domain/scene/model/behaviours/translation_constraint.h"

#include "domain/scene/model/behaviours/triangle_relaxation_frame.h"
#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

TranslationConstraint::TranslationConstraint() = default;
TranslationConstraint::~TranslationConstraint() = default;

namespace {

void registerTranslationConstraint() {
    rttr::registration::class_<TranslationConstraint> registration("TranslationConstraint");
    reg_class(registration, "");
    reg_property(registration, "parent_frame", "", &TranslationConstraint::parent_frame);
    reg_property(registration, "parent_space_frame", "", &TranslationConstraint::parent_space_frame);
    reg_property(registration, "child_frame", "", &TranslationConstraint::child_frame);
    reg_property(registration, "child_space_frame", "", &TranslationConstraint::child_space_frame);
    reg_property(registration, "translation_offset", "", &TranslationConstraint::translation_offset);
    reg_property(registration, "affects_parent", "", &TranslationConstraint::affects_parent);
    reg_property(registration, "affects_child", "", &TranslationConstraint::affects_child);
    reg_property(registration, "is_active", "", &TranslationConstraint::is_active);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool translationConstraintRegistered = (registerTranslationConstraint(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
