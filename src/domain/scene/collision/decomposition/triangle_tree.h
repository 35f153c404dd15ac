#pragma once

#include <cstdint>
#include <vector>

#include <Eigen/Core>

namespace domain::scene::collision::decomposition {

struct TriangleSoup;

// A bounding-volume tree over the triangles of a soup that answers nearest-point queries.
// The soup must outlive the tree.
class TriangleTree {
public:
    explicit TriangleTree(const TriangleSoup& soup);

    // The point of the surface nearest to p, searched no farther than maxDistance (scene units);
    // p itself when no surface lies that close.
    Eigen::Vector3d nearestPoint(const Eigen::Vector3d& p, double maxDistance) const;

private:
    struct Node {
        Eigen::Vector3d lo;
        Eigen::Vector3d hi;
        // Leaves: first triangle in order_ and their count; inner nodes: index of the second child
        // (the first follows the node) and count 0.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    std::uint32_t buildNode(std::uint32_t begin, std::uint32_t end, std::vector<Eigen::Vector3d>& centroids);

    const TriangleSoup& soup_;
    std::vector<std::uint32_t> order_;
    std::vector<Node> nodes_;
};

}  // namespace domain::scene::collision::decomposition
