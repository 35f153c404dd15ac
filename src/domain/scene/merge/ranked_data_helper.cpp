#include "domain/scene/merge/ranked_data_helper.h"

#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/topology.h"

namespace domain::scene {

RankedDataHelper::RankedDataHelper(const model::Topology& topology, model::Data::Mode mode, bool skipNullIds)
    : topology_(&topology), mode_(mode), skipNullIds_(skipNullIds) {}

std::size_t RankedDataHelper::getModeRank(const common::GenericId<model::Data>& id) const {
    return model::access::mode_rank::get(id, *topology_);
}

std::pair<std::size_t, bool> RankedDataHelper::findModeRank(const common::GenericId<model::Data>& id) const {
    const auto& byId = topology_->data().get<domain::index::byId>();
    const auto found = byId.find(id);
    if (found == byId.end()) return {0, false};
    return {topology_->data().rank<model::data_mode_rank_tag>(*found), true};
}

std::size_t RankedDataHelper::bucketSize() const {
    return topology_->data().bucket<model::data_mode_rank_tag>(mode_).size();
}

void RankedDataHelper::forEach(const std::function<void(const model::Data&, std::size_t)>& visit) const {
    const auto& bucket = topology_->data().bucket<model::data_mode_rank_tag>(mode_);
    for (std::size_t rank = 0; rank < bucket.size(); ++rank) {
        const model::Data& data = *bucket[rank];
        if (skipNullIds_ && data.id.isNull()) continue;
        visit(data, rank);
    }
}

}  // namespace domain::scene
