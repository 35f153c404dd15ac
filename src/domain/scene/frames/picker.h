#pragma once

#include <functional>
#include <utility>
#include <variant>

#include "domain/scene/frames/filters.h"
#include "domain/scene/frames/samplers.h"

namespace domain::scene::frames {

// Runs the two stages of frame picking over one layer tree. The overload sets supply what a
// filter or sampler needs beyond its frames: each is called with the built filter (const) or
// sampler (a temporary) of the chosen type.
class Picker {
public:
    explicit Picker(const layers::Layers& layers) : layers_(layers) {}

    template <class Overloads>
    layers::index::FramesIndices filter(const filters::Variant& filter, Overloads&& overloads) const {
        return std::visit(
            [&](auto tag) -> layers::index::FramesIndices {
                using Filter = typename decltype(tag)::type;
                const Filter built(layers_);
                return std::invoke(overloads, built);
            },
            filter);
    }

    template <class Overloads>
    layers::index::FramesIndices sample(const samplers::Variant& sampler, layers::index::FramesIndices frames,
                                        Overloads&& overloads) const {
        return std::visit(
            [&](auto tag) -> layers::index::FramesIndices {
                using Sampler = typename decltype(tag)::type;
                return std::invoke(overloads, Sampler(std::move(frames)));
            },
            sampler);
    }

    const layers::Layers& layers() const { return layers_; }

private:
    const layers::Layers& layers_;
};

}  // namespace domain::scene::frames
