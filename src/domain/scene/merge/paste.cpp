#include "domain/scene/merge/paste.h"

#include <vector>

#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/merge/merge_layers.h"
#include "domain/scene/merge/merge_model.h"
#include "domain/scene/merge/regenerate_ids.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene {

namespace hu = hierarchy_update;

namespace {

void mergeRenewed(const PasteTarget& target, const SimpleScene& piece, const RenewedScene& renewed,
                  const hu::GroupId& sourceGroup, const hu::GroupId& targetGroup) {
    const SimpleScene& scene = renewed.scene;
    const model::Animation_frames& frames = renewed.shares_source_frames ? piece.animation : scene.animation;
    merge_model(target.topology, target.statics, target.animation, target.settings, target.layers, scene.topology,
                scene.statics, frames, scene.settings, scene.layers, sourceGroup, targetGroup);
}

// Clusters, assets and descriptions follow the model merge of an object paste.
void finishObjectPaste(const PasteTarget& target, assets::AssetsManager& assets, const SimpleScene& piece,
                       const SimpleScene& renewed, const OldToNewIds& ids) {
    model::mergeClusters(target.topology, renewed.topology);
    assets::copyAssetManager(assets, renewed.assets);
    copyDescriptionsWithNewIds(piece, target.descriptions, ids);
}

}  // namespace

OldToNewIds pasteToSelectedLayer(const PasteTarget& target, assets::AssetsManager& assets, const SimpleScene& piece,
                                 const layers::Selector* selector) {
    OldToNewIds ids;
    const RenewedScene renewed = regenerateIdsSharingFrames(piece, ids, {}, false);
    const Guid layer = selector != nullptr ? selector->topLayerId() : layers::Viewer(target.layers).defaultLayerId();
    std::vector<common::GenericId<model::ModelObject>> objects;
    for (const auto& object : renewed.scene.topology.objects().get<domain::index::Sequence>()) {
        if (!object.id.isNull()) objects.push_back(object.id);
    }
    // The objects join the layer before the model merge inserts them: the merge writes their
    // animated settings into the layer that holds them.
    layers::Editor(target.layers).moveObjIds(objects, layer, target.topology, false);
    mergeRenewed(target, piece, renewed, {}, {});
    finishObjectPaste(target, assets, piece, renewed.scene, ids);
    return ids;
}

OldToNewIds pasteWithMerge(const PasteTarget& target, assets::AssetsManager& assets, const SimpleScene& piece,
                           bool wrap) {
    OldToNewIds ids;
    const RenewedScene renewed = regenerateIdsSharingFrames(piece, ids, {}, wrap);
    mergeLayers(target.layers, renewed.scene.layers);
    mergeRenewed(target, piece, renewed, {}, {});
    finishObjectPaste(target, assets, piece, renewed.scene, ids);
    return ids;
}

OldToNewIds pasteUpdateNodes(const PasteTarget& target, const SimpleScene& piece, const hu::GroupId& pieceRoot,
                             const hu::GroupId& targetGroup) {
    const auto parent = target.topology.hierarchyUpdate().parentObjectId(targetGroup);
    OldToNewIds ids;
    const RenewedScene renewed = regenerateIdsSharingFrames(piece, ids, parent, false);
    const hu::GroupId renewedRoot = ids.groups.at(pieceRoot);
    mergeRenewed(target, piece, renewed, renewedRoot, targetGroup);
    copyDescriptionsWithNewIds(piece, target.descriptions, ids);
    return ids;
}

PastedNodes pasteUpdateNodes(const PasteTarget& target, const hu::GroupId& targetGroup, const hu::GroupId& pieceRoot,
                             const ScenesIds& pieceIds, const SimpleScene& piece) {
    const OldToNewIds ids = pasteUpdateNodes(target, piece, pieceRoot, targetGroup);
    GroupInfo root = resetIds(pieceIds.group_infos.at(pieceRoot), ids);
    std::unordered_map<hu::GroupId, GroupInfo> others;
    for (const auto& [group, info] : pieceIds.group_infos) {
        if (group == pieceRoot) continue;
        others.emplace(ids.groups.at(group), resetIds(info, ids));
    }
    hu::GroupId top;
    const hu::HierarchyUpdate& rig = target.topology.hierarchyUpdate();
    for (const auto& [group, info] : others) {
        if (rig.parentGroupId(group) == targetGroup) {
            top = group;
            break;
        }
    }
    return {std::move(root), std::move(others), top};
}

GroupInfo resetIds(GroupInfo info, const OldToNewIds& ids) {
    GroupInfo result;
    for (const auto& id : info.datas) result.datas.insert(ids.datas.at(id));
    for (const auto& id : info.settings) result.settings.insert(ids.settings.at(id));
    for (const auto& id : info.regular_funcs) result.regular_funcs.insert(ids.regular_funcs.at(id));
    for (const auto& id : info.settings_funcs) result.settings_funcs.insert(ids.settings_funcs.at(id));
    return result;
}

}  // namespace domain::scene
