#include "domain/scene/strategy/layers_selection_strategy.h"

#include <utility>

#include "domain/scene/session/session.h"

namespace domain::scene::strategy {

void LayersSelectionStrategy::activate() {
    session = control.startSession("Layers selection");
}

void LayersSelectionStrategy::update(layers::index::IndicesContainer&& cells, std::optional<std::uint64_t> frame) {
    // The request may run more than once only if it fails; it moves the cells once.
    auto fn = [&cells, frame](session::Session& s) {
        s.takeLayersSelector().setFullSelectionByParts(std::move(cells));
        if (frame) {
            s.setCurrentFrame(*frame);
        }
    };
    control.inSession({fn, "", false, session});
}

void LayersSelectionStrategy::commit() {
    control.finishSession(std::exchange(session, nullptr));
}

void LayersSelectionStrategy::rollback() {
    control.cancelSession(std::exchange(session, nullptr));
}

}  // namespace domain::scene::strategy
