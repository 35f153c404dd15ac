#pragma once

// Tags of the indices of the scene's indexed containers.
namespace domain::index {

struct byId {};
struct byName {};
struct byObjectId {};
struct byType {};
struct byTypeAndObjectId {};
struct byParent {};
struct Sequence {};
// Settings by mode and owner object: the setting's byte in its owner's animation bytes.
struct setting_type_rank_tag {};

}  // namespace domain::index

namespace domain::scene::model {

// Data by mode: position among all data of the same mode.
struct data_mode_rank_tag {};
// Data by (mode, value type): the slot of the value in every frame storage of that mode.
struct data_type_rank_tag {};
// Settings by mode: for Static settings the byte in the static settings buffer.
struct setting_mode_rank_tag {};

}  // namespace domain::scene::model
