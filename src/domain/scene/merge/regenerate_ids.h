#pragma once

#include <optional>

#include "domain/scene/merge/simple_scene.h"

namespace domain::scene {

// The source with a fresh random id for every object, behaviour, data, setting, function,
// setting function, group, interface pin, layer and folder, each recorded in ids; every
// reference inside follows (owners, group nodes, connections, behaviour properties, layer
// membership, setting bytes, clusters). Data and settings whose owner is outside the source
// take parentObject as owner (null keeps them ownerless). With wrap the layer tree hangs
// under a new root folder "any name". Assets keep their ids; descriptions stay empty (see
// copyDescriptionsWithNewIds). An id that must be mapped and is not throws std::out_of_range.
SimpleScene regenerateIds(const SimpleScene& source, OldToNewIds& ids,
                          const common::GenericId<model::ModelObject>& parentObject, bool wrap);

// What regenerateIdsSharingFrames makes.
struct RenewedScene {
    SimpleScene scene;
    // Whether scene's animation was left empty because its frames would equal the source's,
    // value for value: the source's frames stand for them.
    bool shares_source_frames = false;
};

// regenerateIds without copying frames that would come out equal to the source's (the
// renewed animated data keep the source's value slots): for a caller that reads the frames
// while the source lives.
RenewedScene regenerateIdsSharingFrames(const SimpleScene& source, OldToNewIds& ids,
                                        const common::GenericId<model::ModelObject>& parentObject, bool wrap);

// The attribute under the new ids, or empty when its owner was not renewed (see the table of
// kinds: an unmapped external property group or a pin of a mapped group throws
// std::out_of_range).
std::optional<hierarchy_update::AttributeId> regenerateAttrId(const OldToNewIds& ids,
                                                              const hierarchy_update::AttributeId& attribute);

// Carries the source's custom descriptions and its data and setting links over to target,
// the links under the new ids.
void copyDescriptionsWithNewIds(const SimpleScene& source, model::descriptions::Storage& target,
                                const OldToNewIds& ids);

}  // namespace domain::scene
