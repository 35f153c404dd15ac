#include "domain/scene/collision/decomposition/voxel_grid.h"

#include <cmath>

#include <gtest/gtest.h>

#include "domain/scene/collision/decomposition/triangle_soup.h"
#include "domain/scene/collision/decomposition/triangle_tree.h"
#include "test_meshes.h"

namespace {

using namespace domain::scene::collision::decomposition;

struct Counts {
    std::size_t surface = 0;
    std::size_t inside = 0;
    double shareVolume = 0.0;  // solid volume from the voxels' shares (cubic scene units)
};

Counts count(const vk_test::IndexedMesh& mesh, std::uint32_t resolution, FillMode fill) {
    const TriangleSoup soup = TriangleSoup::fromArrays(mesh.xyz, mesh.indices);
    const TriangleTree tree(soup);
    const VoxelGrid grid = VoxelGrid::build(soup, tree, resolution, fill);
    Counts c;
    const auto& d = grid.dims();
    for (int k = 0; k < d[2]; ++k) {
        for (int j = 0; j < d[1]; ++j) {
            for (int i = 0; i < d[0]; ++i) {
                c.surface += grid.at(i, j, k) == VoxelGrid::Cell::Surface;
                c.inside += grid.at(i, j, k) == VoxelGrid::Cell::Inside;
                c.shareVolume += grid.share(i, j, k);
            }
        }
    }
    c.shareVolume *= std::pow(grid.voxelSize(), 3) / VoxelGrid::kFullShare;
    return c;
}

// A unit cube missing one of its twelve triangles.
vk_test::IndexedMesh holedCube() {
    vk_test::IndexedMesh mesh = vk_test::cube(1.0);
    mesh.indices.resize(mesh.indices.size() - 3);
    return mesh;
}

TEST(VoxelGrid, FillModesOfAClosedCubeAgree) {
    const Counts flood = count(vk_test::cube(1.0), 20'000, FillMode::FloodFill);
    const Counts ray = count(vk_test::cube(1.0), 20'000, FillMode::RayCast);
    const Counts shell = count(vk_test::cube(1.0), 20'000, FillMode::SurfaceOnly);
    EXPECT_GT(flood.inside, 0u);
    EXPECT_EQ(flood.inside, ray.inside);
    EXPECT_EQ(flood.surface, shell.surface);
    EXPECT_EQ(shell.inside, 0u);
    // The shares of the voxels add up to the cube's volume.
    EXPECT_NEAR(flood.shareVolume, 1.0, 0.01);
}

TEST(VoxelGrid, RayCastFillsAMeshWithAHoleThatFloodFillLeaksThrough) {
    const Counts closed = count(vk_test::cube(1.0), 20'000, FillMode::FloodFill);
    const Counts flood = count(holedCube(), 20'000, FillMode::FloodFill);
    const Counts ray = count(holedCube(), 20'000, FillMode::RayCast);
    EXPECT_EQ(flood.inside, 0u);
    // Rays through the hole cross the surface an even number of times along one axis only; the
    // other two axes outvote it. The voxels that only the missing triangle touched count as inside.
    EXPECT_EQ(ray.inside + ray.surface, closed.inside + closed.surface);
    EXPECT_GE(ray.inside, closed.inside);
}

TEST(VoxelGrid, SphereVolumeFromSharesIsClose) {
    const double pi = 3.14159265358979323846;
    const Counts sphere = count(vk_test::sphere(1.0, 64, 32), 200'000, FillMode::FloodFill);
    EXPECT_NEAR(sphere.shareVolume / (4.0 / 3.0 * pi), 1.0, 0.02);
}

}  // namespace
