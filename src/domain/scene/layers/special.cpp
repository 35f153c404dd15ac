#include "domain/scene/layers/special.h"

#include <algorithm>

#include <fmt/format.h>

#include "domain/scene/layers/exception.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::layers::special {

std::uint64_t frames_count(const Layers& layers) {
    std::uint64_t count = 1;
    for (const auto& [id, layer] : layers.layers.layerById) {
        if (!layer.sections.empty()) {
            count = std::max(count, layer.sections.rbegin()->first + 1);
        }
    }
    return count;
}

void fit_animation_size_by_layers(const Layers& layers, model::Animation_frames& animation) {
    const auto count = frames_count(layers);
    if (animation.size() > count) {
        animation.erase(animation.begin() + static_cast<std::ptrdiff_t>(count), animation.end());
    }
    while (animation.size() < count) {
        animation.push_back(animation.empty() ? model::Data_value_storage{} : animation.back());
    }
}

void invariant(const Layers& layers, const model::Topology& topology) {
    const auto& objects = topology.objects().get<domain::index::byId>();
    for (const auto& [id, layer] : layers.layers.layerById) {
        for (const auto& object : layer.obj_ids) {
            if (objects.find(object) == objects.end()) {
                throw InvariantException(fmt::format("object {} of layer '{}' is not in the topology", to_string(object),
                                                     layer.header.name));
            }
        }
    }
}

VelocitiesForInterpolator make_velocities_for_interpolator(const Layers&, const model::Topology&) {
    return {};
}

}  // namespace domain::scene::layers::special
