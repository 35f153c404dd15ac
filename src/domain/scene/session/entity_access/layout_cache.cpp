#include "domain/scene/session/entity_access/layout_cache.h"

namespace domain::scene::session::entity_access {

const interpolation::Layout& LayoutCache::get(const layers::Layers& layers, const model::Topology& topology) {
    std::call_once(once_, [&] { layout_.emplace(interpolation::generate_layout(layers, topology)); });
    return *layout_;
}

}  // namespace domain::scene::session::entity_access
