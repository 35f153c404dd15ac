#pragma once

// Closed triangle meshes of known shape for the collision tests and benchmarks.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

namespace vk_test {

struct IndexedMesh {
    std::vector<double> xyz;             // x, y, z per point
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside
    std::string shape;                   // the analytic solid it approximates, as JSON for the outside checks

    std::uint32_t addPoint(double x, double y, double z) {
        xyz.insert(xyz.end(), {x, y, z});
        return static_cast<std::uint32_t>(xyz.size() / 3 - 1);
    }
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

// Axis-aligned boxes whose insides do not overlap (they may share faces).
inline IndexedMesh boxes(const std::vector<std::array<double, 6>>& list) {
    IndexedMesh mesh;
    mesh.shape = R"({"kind": "boxes", "boxes": [)";
    for (std::size_t b = 0; b < list.size(); ++b) {
        const auto& [x0, y0, z0, x1, y1, z1] = list[b];
        std::uint32_t v[8];
        for (int i = 0; i < 8; ++i) {
            v[i] = mesh.addPoint(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
        }
        const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
        for (const auto& q : quads) {
            mesh.addTriangle(v[q[0]], v[q[1]], v[q[2]]);
            mesh.addTriangle(v[q[0]], v[q[2]], v[q[3]]);
        }
        mesh.shape += (b ? ", [" : "[") + std::to_string(x0) + ", " + std::to_string(y0) + ", " + std::to_string(z0) +
                      ", " + std::to_string(x1) + ", " + std::to_string(y1) + ", " + std::to_string(z1) + "]";
    }
    mesh.shape += "]}";
    return mesh;
}

inline IndexedMesh cube(double size) {
    return boxes({{0, 0, 0, size, size, size}});
}

// An L-shaped block: a 3 x 1 x 1 bar with a 1 x 2 x 1 upright on its end.
inline IndexedMesh lBlock() {
    return boxes({{0, 0, 0, 3, 1, 1}, {0, 1, 0, 1, 3, 1}});
}

// A chair: seat, four legs under it and a backrest on its rear edge.
inline IndexedMesh chair() {
    return boxes({{0.0, 1.0, 0.0, 1.0, 1.2, 1.0},
                  {0.0, 0.0, 0.0, 0.15, 1.0, 0.15},
                  {0.85, 0.0, 0.0, 1.0, 1.0, 0.15},
                  {0.0, 0.0, 0.85, 0.15, 1.0, 1.0},
                  {0.85, 0.0, 0.85, 1.0, 1.0, 1.0},
                  {0.0, 1.2, 0.85, 1.0, 2.2, 1.0}});
}

// A torus around the y axis: ring radius R, tube radius r, 2 * rings * sides triangles.
inline IndexedMesh torus(double R, double r, int rings, int sides) {
    IndexedMesh mesh;
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < rings; ++i) {
        const double u = 2 * pi * i / rings;
        for (int j = 0; j < sides; ++j) {
            const double v = 2 * pi * j / sides;
            const double rho = R + r * std::cos(v);
            mesh.addPoint(rho * std::cos(u), r * std::sin(v), rho * std::sin(u));
        }
    }
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % rings) * sides + (j % sides)); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            mesh.addTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            mesh.addTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    mesh.shape = R"({"kind": "torus", "R": )" + std::to_string(R) + R"(, "r": )" + std::to_string(r) + "}";
    return mesh;
}

// A sphere around the origin from latitude bands.
inline IndexedMesh sphere(double radius, int slices, int stacks) {
    IndexedMesh mesh;
    const double pi = 3.14159265358979323846;
    const std::uint32_t south = mesh.addPoint(0, -radius, 0);
    for (int s = 1; s < stacks; ++s) {
        const double phi = -pi / 2 + pi * s / stacks;
        for (int i = 0; i < slices; ++i) {
            const double theta = 2 * pi * i / slices;
            mesh.addPoint(radius * std::cos(phi) * std::cos(theta), radius * std::sin(phi),
                          -radius * std::cos(phi) * std::sin(theta));
        }
    }
    const std::uint32_t north = mesh.addPoint(0, radius, 0);
    auto at = [&](int s, int i) { return static_cast<std::uint32_t>(1 + (s - 1) * slices + (i % slices)); };
    for (int i = 0; i < slices; ++i) {
        mesh.addTriangle(south, at(1, i), at(1, i + 1));
        mesh.addTriangle(north, at(stacks - 1, i + 1), at(stacks - 1, i));
        for (int s = 1; s + 1 < stacks; ++s) {
            mesh.addTriangle(at(s, i), at(s + 1, i), at(s + 1, i + 1));
            mesh.addTriangle(at(s, i), at(s + 1, i + 1), at(s, i + 1));
        }
    }
    mesh.shape = R"({"kind": "sphere", "radius": )" + std::to_string(radius) + "}";
    return mesh;
}

}  // namespace vk_test
