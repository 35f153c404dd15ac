#include "domain/scene/model/behaviours/points_update_settings.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PointsUpdateSettings::PointsUpdateSettings() = default;
PointsUpdateSettings::~PointsUpdateSettings() = default;

const Registration<PointsUpdateSettings> pointsUpdateSettingsRegistration{
    "PointsUpdateSettings",
    "",
    {
        {"bind_with_parent",
         "If this is enabled, the prototype (and the corresponding elements of the rig) is connected to its parent in "
         "a rigid way. For example, a part of a character's body should be bound to its parent: if it moves, other "
         "body parts should also move accordingly. On the other hand, a separate object (like something the character "
         "holds in his hand) should not be bound to the parent, even though it is hierarchically connected to the "
         "character. Enabled by default.",
         &PointsUpdateSettings::bind_with_parent},
        {"additional_affects_parent",
         "If this is enabled, moving the Additional Controller could change the position on the rig element.Otherwise, "
         "only rotation is affected. In standard Vorthane rigs, this option is enabled for the characters' heads and "
         "disabled for other elements of the rig.",
         &PointsUpdateSettings::additional_affects_parent},
        {"fk_on_frame",
         "If this is enabled, the rig element would follow its parent object. Mostly used for objects characters hold "
         "in their hands (tools, weapons etc.)",
         &PointsUpdateSettings::fk_on_frame},
    }};

}  // namespace domain::scene::model::behaviour
