#include "domain/scene/collision/decomposition/hull_merger.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <tuple>

#include <tbb/parallel_for.h>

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

}  // namespace

std::vector<ConvexHull> HullMerger::merge(std::vector<ConvexHull> hulls) const {
    if (hulls.size() <= maxHulls_) return hulls;
    const auto n = static_cast<std::uint32_t>(hulls.size());
    std::vector<bool> alive(n, true);
    std::vector<std::uint32_t> version(n, 0);
    std::size_t aliveCount = n;
    std::priority_queue<PairCost, std::vector<PairCost>, std::greater<>> queue;
    auto weigh = [&](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
        std::vector<PairCost> costs(pairs.size());
        tbb::parallel_for(std::size_t{0}, pairs.size(), [&](std::size_t p) {
            const auto [a, b] = pairs[p];
            const ConvexHull both = hullOfBoth(hulls[a], hulls[b]);
            costs[p] = {both.volume - hulls[a].volume - hulls[b].volume, a, b, version[a], version[b]};
        });
        for (const auto& cost : costs) queue.push(cost);
    };

    // Pieces of one solid touch their neighbours, and merging far-apart pieces is rarely cheapest:
    // only touching pairs are weighed, found by sweeping the boxes along x.
    std::vector<std::vector<std::uint32_t>> neighbours(n);
    {
        std::vector<std::uint32_t> order(n);
        for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::tie(hulls[a].bounds_min.x(), a) < std::tie(hulls[b].bounds_min.x(), b);
        });
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = order[i];
            for (std::size_t j = i + 1;
                 j < n && hulls[order[j]].bounds_min.x() <= hulls[a].bounds_max.x() + touchDistance_; ++j) {
                const std::uint32_t b = order[j];
                if (!boxesTouch(hulls[a], hulls[b], touchDistance_)) continue;
                neighbours[a].push_back(b);
                neighbours[b].push_back(a);
                pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        weigh(pairs);
    }

    bool allPairs = false;
    while (aliveCount > maxHulls_) {
        if (queue.empty()) {
            // Each group of touching pieces is one hull now and still too many remain: weigh the
            // pairs of those far-apart hulls once.
            if (allPairs) break;
            allPairs = true;
            std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
            for (std::uint32_t a = 0; a < n; ++a) {
                for (std::uint32_t b = a + 1; b < n; ++b) {
                    if (alive[a] && alive[b]) pairs.emplace_back(a, b);
                }
            }
            weigh(pairs);
            if (queue.empty()) break;
        }
        const PairCost best = queue.top();
        queue.pop();
        const auto [a, b] = std::pair(best.a, best.b);
        if (!alive[a] || !alive[b] || version[a] != best.versionA || version[b] != best.versionB) continue;
        ConvexHull both = hullOfBoth(hulls[a], hulls[b]);
        if (both.isEmpty()) continue;
        hulls[a] = std::move(both);
        ++version[a];
        alive[b] = false;
        hulls[b] = ConvexHull{};
        --aliveCount;

        // The merged hull touches what either part touched.
        std::vector<std::uint32_t> joined;
        for (std::uint32_t m : neighbours[a]) {
            if (alive[m] && m != a) joined.push_back(m);
        }
        for (std::uint32_t m : neighbours[b]) {
            if (alive[m] && m != a) {
                joined.push_back(m);
                neighbours[m].push_back(a);
            }
        }
        std::sort(joined.begin(), joined.end());
        joined.erase(std::unique(joined.begin(), joined.end()), joined.end());
        neighbours[a] = joined;
        neighbours[b].clear();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        for (std::uint32_t m : joined) pairs.emplace_back(std::min(a, m), std::max(a, m));
        weigh(pairs);
    }

    std::vector<ConvexHull> result;
    result.reserve(aliveCount);
    for (std::size_t i = 0; i < n; ++i) {
        if (alive[i]) result.push_back(std::move(hulls[i]));
    }
    return result;
}

}  // namespace domain::scene::collision::decomposition
