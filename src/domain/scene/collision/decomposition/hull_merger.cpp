#include "domain/scene/collision/decomposition/hull_merger.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <tuple>

namespace domain::scene::collision::decomposition {
namespace {

struct PairCost {
    double cost;
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t versionA;
    std::uint32_t versionB;
    bool operator>(const PairCost& other) const {
        return cost != other.cost ? cost > other.cost : std::tie(a, b) > std::tie(other.a, other.b);
    }
};

ConvexHull hullOfBoth(const ConvexHull& a, const ConvexHull& b) {
    std::vector<Eigen::Vector3d> points;
    points.reserve(a.points.size() + b.points.size());
    points.insert(points.end(), a.points.begin(), a.points.end());
    points.insert(points.end(), b.points.begin(), b.points.end());
    return buildConvexHull(points);
}

bool boxesTouch(const ConvexHull& a, const ConvexHull& b, double tolerance) {
    return ((a.bounds_min.array() - tolerance) <= b.bounds_max.array()).all() &&
           ((b.bounds_min.array() - tolerance) <= a.bounds_max.array()).all();
}

} // namespace

std::vector<ConvexHull> HullMerger::merge(std::vector<ConvexHull> hulls) const {
    if (hulls.size() <= maxHulls_) return hulls;
    const std::size_t n = hulls.size();
    // Pieces of one solid touch their neighbours; far-apart pairs are weighed only when needed.
    bool touchingOnly = true;
    std::vector<bool> alive(n, true);
    std::vector<std::uint32_t> version(n, 0);
    std::size_t aliveCount = n;

    std::priority_queue<PairCost, std::vector<PairCost>, std::greater<>> queue;
    auto weigh = [&](std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
        std::vector<PairCost> costs(pairs.size());
        tbb::parallel_for(std::size_t{0}, pairs.size(), [&](std::size_t p) {
            const auto [a, b] = pairs[p];
            const ConvexHull both = hullOfBoth(hulls[a], hulls[b]);
            costs[p] = {both.volume - hulls[a].volume - hulls[b].volume, a, b, version[a], version[b]};
        });
        for (const auto& c : costs) queue.push(c);
    };
    auto candidate = [&](std::uint32_t a, std::uint32_t b) {
        return alive[a] && alive[b] && (!touchingOnly || boxesTouch(hulls[a], hulls[b], touchDistance_));
    };
    auto weighAll = [&] {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (std::uint32_t a = 0; a < n; ++a) {
            for (std::uint32_t b = a + 1; b < n; ++b) {
                if (candidate(a, b)) pairs.emplace_back(a, b);
            }
        }
        weigh(pairs);
    };
    weighAll();

    while (aliveCount > maxHulls_) {
        if (queue.empty()) {
            // The touching pairs are used up (the pieces lie apart): weigh every remaining pair.
            touchingOnly = false;
            weighAll();
            if (queue.empty()) break;
        }
        const PairCost best = queue.top();
        queue.pop();
        if (!alive[best.a] || !alive[best.b] || version[best.a] != best.versionA || version[best.b] != best.versionB) {
            continue;
        }
        ConvexHull both = hullOfBoth(hulls[best.a], hulls[best.b]);
        if (both.isEmpty()) continue;
        hulls[best.a] = std::move(both);
        ++version[best.a];
        alive[best.b] = false;
        hulls[best.b] = ConvexHull{};
        --aliveCount;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (std::uint32_t other = 0; other < n; ++other) {
            if (other != best.a && candidate(best.a, other)) {
                pairs.emplace_back(std::min(best.a, other), std::max(best.a, other));
            }
        }
        weigh(pairs);
    }

    std::vector<ConvexHull> result;
    result.reserve(aliveCount);
    for (std::size_t i = 0; i < n; ++i) {
        if (alive[i]) result.push_back(std::move(hulls[i]));
    }
    return result;
}

} // namespace domain::scene::collision::decomposition
