#pragma once

#include <tuple>
#include <unordered_map>

#include "domain/scene/merge/simple_scene.h"

namespace domain::scene {

namespace layers {
class Selector;
}

// The target scene's parts as a session hands them out.
struct PasteTarget {
    model::Topology& topology;
    model::Data_value_storage& statics;
    model::Animation_frames& animation;
    model::SettingsBuffer& settings;
    model::descriptions::Storage& descriptions;
    layers::Layers& layers;
};

// Pastes a fresh-id copy of the piece's objects (with everything they carry) into one layer:
// the selector's top layer, or the default layer without a selector. The piece's layer tree
// is not added. Returns the old-to-new ids.
OldToNewIds pasteToSelectedLayer(const PasteTarget& target, assets::AssetsManager& assets, const SimpleScene& piece,
                                 const layers::Selector* selector);

// Pastes a fresh-id copy of everything, its layer tree added below the target's root folder
// (with wrap, under one new folder "any name").
OldToNewIds pasteWithMerge(const PasteTarget& target, assets::AssetsManager& assets, const SimpleScene& piece,
                           bool wrap);

// Pastes a fresh-id copy of a piece of rig graph into targetGroup: the renewed pieceRoot's
// nodes join it. Data and settings owned outside the piece take the target group's object
// as owner (none for a group owned by no object). Clusters, assets and layers are untouched.
OldToNewIds pasteUpdateNodes(const PasteTarget& target, const SimpleScene& piece,
                             const hierarchy_update::GroupId& pieceRoot, const hierarchy_update::GroupId& targetGroup);

// What a rig-graph paste made: the pasted root's nodes, the other pasted groups' nodes by
// new group id, and the first of those groups that sits directly in the target group (null
// when none does).
using PastedNodes =
    std::tuple<GroupInfo, std::unordered_map<hierarchy_update::GroupId, GroupInfo>, hierarchy_update::GroupId>;
PastedNodes pasteUpdateNodes(const PasteTarget& target, const hierarchy_update::GroupId& targetGroup,
                             const hierarchy_update::GroupId& pieceRoot, const ScenesIds& pieceIds,
                             const SimpleScene& piece);

// info under the new ids; every id must be mapped (std::out_of_range otherwise).
GroupInfo resetIds(GroupInfo info, const OldToNewIds& ids);

}  // namespace domain::scene
