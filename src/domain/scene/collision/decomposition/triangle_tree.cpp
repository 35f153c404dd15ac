#include "domain/scene/collision/decomposition/triangle_tree.h"

#include <algorithm>
#include <numeric>

#include <Eigen/Geometry>

#include "domain/scene/collision/decomposition/triangle_soup.h"

namespace domain::scene::collision::decomposition {
namespace {

constexpr std::uint32_t kLeafSize = 4;

// The point of triangle abc nearest to p, by the Voronoi region of p over the triangle's
// corners, edges and face.
Eigen::Vector3d closestOnTriangle(const Eigen::Vector3d& p, const Eigen::Vector3d& a, const Eigen::Vector3d& b,
                                  const Eigen::Vector3d& c) {
    const Eigen::Vector3d ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.0 && d2 <= 0.0) return a;
    const Eigen::Vector3d bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
    const Eigen::Vector3d cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double denom = va + vb + vc;
    if (denom <= 0.0) return a;  // a triangle without area: its corners are as near as it gets
    return a + ab * (vb / denom) + ac * (vc / denom);
}

double squaredDistanceToBox(const Eigen::Vector3d& p, const Eigen::Vector3d& lo, const Eigen::Vector3d& hi) {
    return (lo - p).cwiseMax(p - hi).cwiseMax(0.0).squaredNorm();
}

}  // namespace

TriangleTree::TriangleTree(const TriangleSoup& soup) : soup_(soup) {
    const auto count = static_cast<std::uint32_t>(soup.triangles.size());
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0u);
    std::vector<Eigen::Vector3d> centroids(count);
    for (std::uint32_t t = 0; t < count; ++t) {
        const auto& tri = soup.triangles[t];
        centroids[t] = (soup.points[tri[0]] + soup.points[tri[1]] + soup.points[tri[2]]) / 3.0;
    }
    nodes_.reserve(2 * count / kLeafSize + 1);
    if (count > 0) buildNode(0, count, centroids);
}

std::uint32_t TriangleTree::buildNode(std::uint32_t begin, std::uint32_t end, std::vector<Eigen::Vector3d>& centroids) {
    const auto self = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    Eigen::Vector3d lo = Eigen::Vector3d::Constant(INFINITY), hi = Eigen::Vector3d::Constant(-INFINITY);
    Eigen::Vector3d clo = lo, chi = hi;
    for (std::uint32_t i = begin; i < end; ++i) {
        for (std::uint32_t index : soup_.triangles[order_[i]]) {
            lo = lo.cwiseMin(soup_.points[index]);
            hi = hi.cwiseMax(soup_.points[index]);
        }
        clo = clo.cwiseMin(centroids[order_[i]]);
        chi = chi.cwiseMax(centroids[order_[i]]);
    }
    nodes_[self].lo = lo;
    nodes_[self].hi = hi;
    if (end - begin <= kLeafSize) {
        nodes_[self].first = begin;
        nodes_[self].count = end - begin;
        return self;
    }
    int axis = 0;
    (chi - clo).maxCoeff(&axis);
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + mid, order_.begin() + end,
                     [&](std::uint32_t x, std::uint32_t y) { return centroids[x][axis] < centroids[y][axis]; });
    buildNode(begin, mid, centroids);
    const std::uint32_t second = buildNode(mid, end, centroids);
    nodes_[self].first = second;
    nodes_[self].count = 0;
    return self;
}

Eigen::Vector3d TriangleTree::nearestPoint(const Eigen::Vector3d& p, double maxDistance) const {
    Eigen::Vector3d best = p;
    double bestDistance2 = maxDistance * maxDistance;
    if (nodes_.empty()) return best;
    std::vector<std::uint32_t> stack{0};
    stack.reserve(64);
    while (!stack.empty()) {
        const Node& node = nodes_[stack.back()];
        const auto nodeIndex = stack.back();
        stack.pop_back();
        if (squaredDistanceToBox(p, node.lo, node.hi) > bestDistance2) continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const auto& tri = soup_.triangles[order_[i]];
                const Eigen::Vector3d q =
                    closestOnTriangle(p, soup_.points[tri[0]], soup_.points[tri[1]], soup_.points[tri[2]]);
                const double d2 = (q - p).squaredNorm();
                if (d2 <= bestDistance2) {
                    bestDistance2 = d2;
                    best = q;
                }
            }
            continue;
        }
        // Visit the nearer child first so that the farther one is more often pruned.
        const std::uint32_t left = nodeIndex + 1, right = node.first;
        const double dl = squaredDistanceToBox(p, nodes_[left].lo, nodes_[left].hi);
        const double dr = squaredDistanceToBox(p, nodes_[right].lo, nodes_[right].hi);
        if (dl < dr) {
            stack.push_back(right);
            stack.push_back(left);
        } else {
            stack.push_back(left);
            stack.push_back(right);
        }
    }
    return best;
}

}  // namespace domain::scene::collision::decomposition
