#pragma once

#include <cstdint>
#include <optional>

#include "domain/scene/layers/indices_container.h"
#include "domain/scene/session/session_control.h"

namespace domain::scene::strategy {

// One interactive selection of timeline cells as one edit session: activate opens
// "Layers selection", every update replaces the selection inside it, commit records one
// command for the whole gesture and rollback restores the selection from before it.
class LayersSelectionStrategy {
public:
    explicit LayersSelectionStrategy(session::SessionControl control) : control_(control) {}

    // Opens the session.
    void activate();
    // Replaces the selection by cells (completed over the layer tree) and, when given,
    // moves the current frame; the session stays open.
    void update(layers::index::IndicesContainer&& cells, std::optional<std::uint64_t> frame);
    // Finishes the session.
    void commit();
    // Cancels the session.
    void rollback();

private:
    session::SessionControl control_;
    session::Session* session_ = nullptr;
};

}  // namespace domain::scene::strategy
