#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "common/generic_id.h"
#include "domain/scene/model/data.h"

namespace domain::scene {

namespace model {
class Topology;
}

// Rank questions about the data of one mode in one topology. The topology must outlive it.
class RankedDataHelper {
public:
    // With skipNullIds, forEach leaves out data whose id is null.
    RankedDataHelper(const model::Topology& topology, model::Data::Mode mode, bool skipNullIds);

    // The data's position in its mode bucket; the model's lookup error for an unknown id.
    std::size_t getModeRank(const common::GenericId<model::Data>& id) const;
    // (mode rank, true) when the topology holds the id, (0, false) otherwise.
    std::pair<std::size_t, bool> findModeRank(const common::GenericId<model::Data>& id) const;
    // Number of data of the mode; 0 when there is none.
    std::size_t bucketSize() const;
    // Calls visit(data, mode rank) for the data of the mode in rank order.
    void forEach(const std::function<void(const model::Data&, std::size_t)>& visit) const;

private:
    const model::Topology* topology_;
    model::Data::Mode mode_;
    bool skipNullIds_;
};

}  // namespace domain::scene
