#include "domain/scene/model/behaviours/extended_hierarchy.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

ExtendedHierarchy::ExtendedHierarchy() = default;
ExtendedHierarchy::~ExtendedHierarchy() = default;

const Registration<ExtendedHierarchy> extendedHierarchyRegistration{
    "ExtendedHierarchy",
    "",
    {
        {"enable_parent", "If this option is enabled, the object is used for hierarchical selection.",
         &ExtendedHierarchy::enable_parent},
        {"enable_additional_parent",
         "If this is enabled, the additional parent (if it is present) of the selected object is used for hierarchical "
         "selection.",
         &ExtendedHierarchy::enable_additional_parent},
        {"additional_parent", "The name of the additional parent of the selected object (if present).",
         &ExtendedHierarchy::additional_parent},
    }};

}  // namespace domain::scene::model::behaviour
