#include "domain/scene/frames/rb_to_point_bimap.h"

namespace domain::scene::rb_to_point {

PointRbBimap getBimapPointRb(const model::Topology& topology, const model::Data_value_storage& statics) {
    PointRbBimap bimap;
    for (const auto& [rigidBody, points] : getMapRbPoints(topology, statics)) {
        // insert refuses a pair whose either side is taken.
        bimap.insert(PointRbBimap::value_type(findMainPoint(points, topology), rigidBody));
    }
    return bimap;
}

}  // namespace domain::scene::rb_to_point
