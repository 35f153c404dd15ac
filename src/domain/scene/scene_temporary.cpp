#include "domain/scene/scene_temporary.h"

#include <stdexcept>

#include <fmt/format.h>

#include "domain/scene/interpolation/update.h"
#include "domain/scene/scene.h"

namespace domain::scene {

namespace {
// Computes the temporary values of frame (evaluated at evaluationFrame) over the storage of
// that frame of animation.
void computeFrame(const Scene& scene, const model::Animation_frames& animation, std::uint64_t frame,
                  std::uint64_t evaluationFrame, model::Data_value_storage& out) {
    if (frame >= animation.size()) {
        throw std::out_of_range(fmt::format("Temporary: frame {} out of range [0, {})", frame, animation.size()));
    }
    model::reset_temporary_frame(scene.getTopology(), out);
    scene.getUpdate().compute_temporary(scene.getTopology(), scene.get_layers(), scene.getSettings(),
                                        static_cast<int>(evaluationFrame), scene.getStatics(), animation[frame], out);
}
}  // namespace

model::Temporary attachTemporaryToScene(const Scene& scene) {
    return model::Temporary(
        [&scene](std::uint64_t frame, model::Data_value_storage& out) {
            computeFrame(scene, scene.get_animation(), frame, frame, out);
        },
        16);
}

model::Temporary attachTemporaryToScene(const Scene& scene, const model::Animation_frames& animation,
                                        std::function<unsigned long(unsigned long)> frameMap) {
    return model::Temporary(
        [&scene, &animation, frameMap = std::move(frameMap)](std::uint64_t frame, model::Data_value_storage& out) {
            computeFrame(scene, animation, frame, frameMap(frame), out);
        },
        16);
}

}  // namespace domain::scene
