#include "domain/scene/scene_frames.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/scene.h"

namespace domain::scene::frames {

namespace {

using layers::index::FramesIndices;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

const filters::Variant kAll{boost::hana::type_c<filters::All>};

}  // namespace

Picker makePicker(const Scene& scene) {
    return Picker(scene.get_layers());
}

FramesIndices getFrames(const filters::Variant& filter, const samplers::Variant& sampler, const Scene& scene) {
    const Picker picker = makePicker(scene);
    if (std::holds_alternative<boost::hana::type<samplers::Empty>>(sampler)) return {};
    FramesIndices candidates = picker.filter(
        filter, Overloaded{
                    [&](const filters::KeysSelection& f) -> FramesIndices { return f(scene.getLayersSelector()); },
                    [&](const filters::KeysObjects& f) -> FramesIndices { return f(scene.getSelector()); },
                    [](const auto& f) -> FramesIndices { return f(); },
                });
    if (std::holds_alternative<boost::hana::type<samplers::All>>(sampler)) return candidates;
    const std::uint64_t a = scene.getCurrentFrame(false);
    const auto& neighbours = scene.state.intervalEditNeighbours;
    return picker.sample(
        sampler, std::move(candidates),
        Overloaded{
            [](samplers::Empty&& s) -> FramesIndices { return s(); },
            [&](samplers::Previous&& s) -> FramesIndices { return s(a, neighbours.previous); },
            [&](samplers::Next&& s) -> FramesIndices { return s(a, neighbours.next); },
            [&](samplers::Neighbours&& s) -> FramesIndices { return s(a, neighbours.previous, neighbours.next); },
            [&](samplers::Selected&& s) -> FramesIndices { return s(scene.getLayersSelector()); },
            [&](samplers::Single&& s) -> FramesIndices { return s(a); },
            [](samplers::All&& s) -> FramesIndices { return std::move(s)(); },
        });
}

FramesIndices getFrames(const samplers::Variant& sampler, const Scene& scene) {
    return getFrames(kAll, sampler, scene);
}

FramesIndices getFrames(const filters::Variant& filter, const Scene& scene) {
    return getFrames(filter, samplers::Variant{boost::hana::type_c<samplers::All>}, scene);
}

samplers::Variant samplers::getEditSampler(const Scene& scene) {
    static const std::array<Variant, 3> byEditMode{
        Variant{boost::hana::type_c<Single>},
        Variant{boost::hana::type_c<Selected>},
        Variant{boost::hana::type_c<Neighbours>},
    };
    const auto mode = static_cast<std::size_t>(scene.state.edit);
    if (mode >= byEditMode.size()) {
        throw common::ZvkException(fmt::format("unknown edit mode: {}", static_cast<int>(scene.state.edit)));
    }
    return byEditMode[mode];
}

FramesIndices getEditFrames(const Scene& scene) {
    return getFrames(kAll, samplers::getEditSampler(scene), scene);
}

FramesIndices getEditFrames(const filters::Variant& filter, const Scene& scene) {
    return getFrames(filter, samplers::getEditSampler(scene), scene);
}

FramesIndices getEditFrames(const samplers::Variant& sampler, const Scene& scene) {
    return getFrames(kAll, sampler, scene);
}

FramesIndices getManipulatableFrames(const Scene& scene, bool clamp) {
    if (scene.state.edit != State::Edit::CurrentFrame) return getEditFrames(scene);
    return FramesIndices{scene.getCurrentFrame(clamp)};
}

}  // namespace domain::scene::frames
