#include "domain/scene/strategy/layers_selection_strategy.h"

#include <utility>

#include "domain/scene/session/session.h"

namespace domain::scene::strategy {

void LayersSelectionStrategy::activate() {
    session_ = control_.startSession("Layers selection");
}

void LayersSelectionStrategy::update(layers::index::IndicesContainer&& cells, std::optional<std::uint64_t> frame) {
    // The request may run more than once only if it fails; it moves the cells once.
    auto fn = [&cells, frame](session::Session& s) {
        s.takeLayersSelector().setFullSelectionByParts(std::move(cells));
        if (frame) {
            s.setCurrentFrame(*frame);
        }
    };
    control_.inSession({fn, "", false, session_});
}

void LayersSelectionStrategy::commit() {
    control_.finishSession(std::exchange(session_, nullptr));
}

void LayersSelectionStrategy::rollback() {
    control_.cancelSession(std::exchange(session_, nullptr));
}

}  // namespace domain::scene::strategy
