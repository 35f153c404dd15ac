#include "domain/scene/model/behaviours/extended_hierarchy.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ExtendedHierarchy::ExtendedHierarchy() = default;
ExtendedHierarchy::~ExtendedHierarchy() = default;

namespace {

void registerExtendedHierarchy() {
    rttr::registration::class_<ExtendedHierarchy> registration("ExtendedHierarchy");
    reg_class(registration, "");
    reg_property(registration, "enable_parent", "If this option is enabled, the object is used for hierarchical selection.", &ExtendedHierarchy::enable_parent);
    reg_property(registration, "enable_additional_parent", "If this is enabled, the additional parent (if it is present) of the selected object is used for hierarchical selection.", &ExtendedHierarchy::enable_additional_parent);
    reg_property(registration, "additional_parent", "The name of the additional parent of the selected object (if present).", &ExtendedHierarchy::additional_parent);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool extendedHierarchyRegistered = (registerExtendedHierarchy(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
