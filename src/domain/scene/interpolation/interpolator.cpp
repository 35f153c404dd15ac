#include "domain/scene/interpolation/interpolator.h"

#include <numeric>

#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene::interpolation {

void Interpolator::reload(const std::vector<std::byte>&, const layers::Layers& layers, const Update&,
                          const model::Topology& topology, const Data_cluster&, const Relax_settings&, bool) {
    ++reloads;
    const auto frames = layers::special::frames_count(layers);
    std::vector<int> all(topology.data().bucket<model::data_mode_rank_tag>(model::Data::Mode::Animation).size());
    std::iota(all.begin(), all.end(), 0);
    rootLists.assign(frames, all);
    modified = true;
}

void Interpolator::interpolate(const model::Topology&, const Update&, const std::vector<std::byte>&,
                               const layers::Layers&, const layers::special::VelocitiesForInterpolator&,
                               const model::Data_value_storage&, model::Animation_frames& animation, float,
                               const Relax_settings&, int level) {
    ++interpolations;
    if (level >= 0) {
        for (const auto& step : beforeSteps) step(Ext_processing_args{&animation});
    }
    begin = 0;
    end = static_cast<int>(animation.size());
    if (level >= 0) {
        for (const auto& step : afterSteps) step(Ext_processing_args{&animation});
    }
    modified = false;
}

void Interpolator::addExtProcessing(ExtProcessing step, bool before) {
    (before ? beforeSteps : afterSteps).push_back(std::move(step));
}

}  // namespace domain::scene::interpolation
