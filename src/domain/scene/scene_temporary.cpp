#include "domain/scene/scene_temporary.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/scene.h"

namespace domain::scene {

model::Temporary attachTemporaryToScene(const Scene& scene) {
    return model::Temporary(
        [&scene](std::uint64_t frame, model::Data_value_storage& out) {
            const auto& animation = scene.get_animation();
            if (frame >= animation.size()) {
                throw std::out_of_range(
                    fmt::format("Temporary: frame {} out of range [0, {})", frame, animation.size()));
            }
            model::reset_temporary_frame(scene.getTopology(), out);
            scene.getUpdate().compute_temporary(scene.getTopology(), scene.get_layers(), scene.getSettings(), frame,
                                                scene.getStatics(), animation[frame], out);
        },
        16);
}

}  // namespace domain::scene
