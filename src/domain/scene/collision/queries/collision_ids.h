#pragma once

#include "common/generic_id.h"

namespace domain::scene::model {
struct ModelObject;
class Behaviour;
}  // namespace domain::scene::model

namespace domain::scene::assets {
class Asset;
}  // namespace domain::scene::assets

namespace domain::scene::collision {

// Id of a scene object.
using ObjectId = common::GenericId<domain::scene::model::ModelObject>;
// Id of a behaviour of a scene object.
using BehaviourId = common::GenericId<domain::scene::model::Behaviour>;
// Id of an asset.
using AssetId = common::GenericId<domain::scene::assets::Asset>;

}  // namespace domain::scene::collision
