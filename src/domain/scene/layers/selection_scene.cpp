// The parts of the layer selector that need its scene: the tree it refers to, the sessions
// that change it and the event of the uncheckable marks.
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/session/session.h"

namespace domain::scene::layers {

const Layers& Selector::layers() const {
    return scene_.get_layers();
}

void Selector::setFullSelectionByParts(const std::vector<Guid>& itemIds, std::uint64_t first, std::uint64_t last) {
    scene_.inSession("Change layers selection", [&](session::Session& session) {
        session.takeLayersSelector().setFullSelectionByParts(itemIds, first, last);
    });
}

void Selector::setFullSelectionByParts(index::IndicesContainer&& selection) {
    scene_.inSession("Change layers selection", [&](session::Session& session) {
        session.takeLayersSelector().setFullSelectionByParts(std::move(selection));
    });
}

void Selector::selectDefault() {
    scene_.inSession("Select default layer",
                     [](session::Session& session) { session.takeLayersSelector().selectDefault(); });
}

void Selector::setUncheckableFolderId(const Guid& folderId, bool uncheckable) {
    if (!layers().folders.contains(folderId)) throw Exception("folder not found");
    if (uncheckable) {
        uncheckable_.insert(folderId);
    } else {
        uncheckable_.erase(folderId);
    }
    if (SelectionChanger(*this).refresh()) {
        events::Modify_scene event;
        event.layers_selection_changed = true;
        scene_.sendSignal(event);
    }
}

}  // namespace domain::scene::layers
