#pragma once

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/layers/layer.h"
#include "scenecore/interpolation/update_fixture.h"

namespace interpolator_test {

using namespace domain::scene;
using update_test::DataId;
using Type = domain::GeneralInterpolatorType;

// Set to make the "boom" rig function throw.
inline std::atomic<bool> g_boom{false};

// "boom": copies its float input to its output, or throws while g_boom is set.
struct Boom {
    int in = 0;
    int out = 0;
    static void invoke(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                       const rig_node::Rig_context&) {
        if (g_boom) throw std::runtime_error("boom");
        const auto& self = *static_cast<const Boom*>(state);
        model::values<float>(sink.at(model::Data::Mode::Animation))[static_cast<std::size_t>(self.out)] =
            model::values<float>(source.at(model::Data::Mode::Animation))[static_cast<std::size_t>(self.in)];
    }
};

// The update fixture's object with keys at 0, 10, 20 and 30 (BEZIER) over 31 frames; a1 is
// written by the rig from a0 at every frame, a0 and a2 are interpolated.
class World : public update_test::UpdateFixture {
public:
    static constexpr int kFrames = 31;

    World() {
        rigNodes.emplace(
            "boom",
            rig_node::Factory::Entry{
                {},
                {},
                [](const model::Topology& topology, const rig_node::tree<rig_node::Leaf>& input,
                   const rig_node::tree<rig_node::Leaf>& output, rig_node::Arena& allocator) {
                    auto* boom = static_cast<Boom*>(allocator.resource()->allocate(sizeof(Boom), alignof(Boom)));
                    new (boom) Boom{};
                    boom->in =
                        static_cast<int>(model::access::type_rank::get(rig_node::flatten(input).at(0).id, topology));
                    boom->out =
                        static_cast<int>(model::access::type_rank::get(rig_node::flatten(output).at(0).id, topology));
                    return rig_node::Rig_fn{boom, &Boom::invoke};
                }});
        edge({a[0]}, {a[1]}, "boom");
        for (int f : {0, 10, 20, 30})
            layer().sections[static_cast<layers::Frame>(f)].interval.interpolation = Type::BEZIER;
        update = generate();
        staticValues.assign(static_cast<std::size_t>(update.settings.count(interpolation::Setting::Type::Static)),
                            std::byte{1});
        animation.assign(kFrames, frame);
        for (int f = 0; f < kFrames; ++f) {
            set(a[0], f, static_cast<float>(f % 7));
            set(a[2], f, static_cast<float>(f % 5) * 0.5f);
        }
    }

    layers::Layer& layer() { return layers.layers.layerById.begin()->second; }

    float get(const DataId& id, int f) const {
        return model::values<float>(
            animation[static_cast<std::size_t>(f)])[model::access::type_rank::get(id, topology)];
    }
    void set(const DataId& id, int f, float v) {
        model::values<float>(animation[static_cast<std::size_t>(f)])[model::access::type_rank::get(id, topology)] = v;
    }

    void reload(interpolation::Interpolator& interpolator) const {
        interpolator.reload(staticValues, layers, update, topology, clusters, relax, true);
    }
    void interpolate(interpolation::Interpolator& interpolator, model::Animation_frames& frames, int mode,
                     float tolerance = 1e-5f) const {
        interpolator.interpolate(topology, update, staticValues, layers, tangents, statics, frames, tolerance, relax,
                                 mode);
    }
    // A fresh reload and full evaluation of a copy of the animation.
    model::Animation_frames fresh(int mode = 3) const {
        interpolation::Interpolator interpolator;
        auto frames = animation;
        reload(interpolator);
        interpolate(interpolator, frames, mode);
        return frames;
    }

    interpolation::Update update;
    interpolation::Data_cluster clusters;
    interpolation::Relax_settings relax;
    layers::special::VelocitiesForInterpolator tangents;
    model::Animation_frames animation;
};

}  // namespace interpolator_test
