// The plane and cube meshes: counts and extents, and, against NumPy and SciPy, that every
// triangle turns counter-clockwise about its face normal and that the cube encloses 8 s³.

#include "domain/scene/assets/primitives/primitive_meshes.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scenecore/rig_node/python_reference.h"

namespace {

using domain::scene::assets::Mesh;

// One line per triangle: its three corners and the normal of its corners, then one line per
// mesh with its positions, for the Python checks.
std::string describe(const Mesh& mesh) {
    std::ostringstream out;
    out.precision(9);
    const auto& g = mesh.geometry;
    for (std::size_t c = 0; c + 2 < g.vertices.size(); c += 3) {
        out << "t";
        for (std::size_t k = 0; k < 3; ++k) {
            const auto& p = g.positions[static_cast<std::size_t>(g.vertices[c + k].vertex_index)];
            out << ' ' << p.x() << ' ' << p.y() << ' ' << p.z();
        }
        const auto& n = g.normals[static_cast<std::size_t>(g.vertices[c].normal_index)];
        out << ' ' << n.x() << ' ' << n.y() << ' ' << n.z() << '\n';
    }
    out << "p";
    for (const auto& p : g.positions) out << ' ' << p.x() << ' ' << p.y() << ' ' << p.z();
    out << '\n';
    return out.str();
}

TEST(PrimitiveMeshes, CountsAndLayout) {
    const Mesh plane = domain::rigging::mesh::getPlaneMesh(1.f);
    EXPECT_TRUE(plane.id.isNull());
    EXPECT_EQ(plane.geometry.positions.size(), 4u);
    EXPECT_EQ(plane.geometry.normals.size(), 1u);
    EXPECT_EQ(plane.geometry.uvs.size(), 4u);
    EXPECT_EQ(plane.geometry.vertices.size(), 6u);
    for (const auto& v : plane.geometry.vertices) EXPECT_EQ(v.uv_index, v.vertex_index);
    EXPECT_EQ(plane.geometry.uvs[0], Eigen::Vector2f(1, 1));
    EXPECT_EQ(plane.geometry.uvs[2], Eigen::Vector2f(0, 0));

    const Mesh cube = domain::rigging::mesh::getCubeMesh(1.f);
    EXPECT_TRUE(cube.id.isNull());
    EXPECT_EQ(cube.geometry.positions.size(), 8u);
    EXPECT_EQ(cube.geometry.normals.size(), 6u);
    EXPECT_EQ(cube.geometry.uvs.size(), 1u);
    ASSERT_EQ(cube.geometry.vertices.size(), 36u);
    for (std::size_t c = 0; c < 36; ++c) {
        EXPECT_EQ(cube.geometry.vertices[c].normal_index, static_cast<int>(c / 6));
        EXPECT_EQ(cube.geometry.vertices[c].uv_index, 0);
    }
    for (const Mesh* mesh : {&plane, &cube}) {
        EXPECT_EQ(mesh->geometry.vertices_in_polygon, 3);
        EXPECT_FALSE(mesh->geometry.flipped_yuvs);
        for (const auto& p : mesh->geometry.positions) EXPECT_EQ(p.w(), 1.f);
        for (const auto& n : mesh->geometry.normals) EXPECT_EQ(n.w(), 0.f);
    }
}

TEST(PrimitiveMeshes, SizeIsTheHalfExtent) {
    for (float s : {0.5f, 1.f, 2.5f}) {
        const auto cube = domain::rigging::mesh::getCubeMesh(s);
        Eigen::Vector4f lo = cube.geometry.positions[0];
        Eigen::Vector4f hi = lo;
        for (const auto& p : cube.geometry.positions) {
            lo = lo.cwiseMin(p);
            hi = hi.cwiseMax(p);
        }
        EXPECT_EQ(lo.head<3>(), Eigen::Vector3f::Constant(-s)) << s;
        EXPECT_EQ(hi.head<3>(), Eigen::Vector3f::Constant(s)) << s;
        const auto plane = domain::rigging::mesh::getPlaneMesh(s);
        for (const auto& p : plane.geometry.positions) {
            EXPECT_EQ(p.z(), 0.f);
            EXPECT_EQ(std::abs(p.x()), s);
            EXPECT_EQ(std::abs(p.y()), s);
        }
    }
}

TEST(PrimitiveMeshes, WindingsFollowFaceNormalsAndTheCubeEnclosesItsVolume) {
    std::string input;
    const std::vector<float> sizes = {0.5f, 1.f, 2.5f};
    for (float s : sizes) {
        input += describe(domain::rigging::mesh::getPlaneMesh(s));
        input += describe(domain::rigging::mesh::getCubeMesh(s));
    }
    const std::string output = rig_node_test::run_python(R"(
import sys
import numpy as np
from scipy.spatial import ConvexHull
lines = [l.split() for l in open(sys.argv[1])]
for l in lines:
    v = np.array([float(x) for x in l[1:]])
    if l[0] == 't':
        a, b, c, n = v[0:3], v[3:6], v[6:9], v[9:12]
        cross = np.cross(b - a, c - a)
        print('winding', int(np.allclose(cross / np.linalg.norm(cross), n, atol=1e-6)))
    elif len(v) == 24:
        print('volume', repr(ConvexHull(v.reshape(8, 3)).volume))
)",
                                                         input);
    std::istringstream lines(output);
    std::string what;
    int triangles = 0;
    std::vector<double> volumes;
    while (lines >> what) {
        if (what == "winding") {
            int ok = 0;
            lines >> ok;
            EXPECT_EQ(ok, 1) << "triangle " << triangles;
            ++triangles;
        } else if (what == "volume") {
            double volume = 0;
            lines >> volume;
            volumes.push_back(volume);
        }
    }
    ASSERT_EQ(triangles, 3 * (2 + 12)) << "Python reference did not run: " << output;
    ASSERT_EQ(volumes.size(), sizes.size());
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const double s = sizes[k];
        EXPECT_NEAR(volumes[k], 8 * s * s * s, 1e-9 * 8 * s * s * s) << s;
    }
}

}  // namespace
