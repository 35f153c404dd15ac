#include "domain/scene/assets/primitives/primitive_meshes.h"

#include <utility>

namespace domain::rigging::mesh {

using common::geometry::Vertex;

domain::scene::assets::Mesh getPlaneMesh(float s) {
    common::geometry::Mesh g;
    g.positions = {{s, s, 0, 1}, {-s, s, 0, 1}, {-s, -s, 0, 1}, {s, -s, 0, 1}};
    g.normals = {{0, 0, 1, 0}};
    g.uvs = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    // Each corner takes the uv of its position.
    for (int p : {0, 1, 2, 2, 3, 0}) g.vertices.push_back(Vertex{p, 0, p});
    g.vertices_in_polygon = 3;
    g.flipped_yuvs = false;
    return domain::scene::assets::Mesh(std::move(g));
}

domain::scene::assets::Mesh getCubeMesh(float s) {
    common::geometry::Mesh g;
    g.positions = {{s, s, s, 1},   {-s, s, s, 1}, {-s, -s, s, 1},  {s, -s, s, 1},
                   {s, -s, -s, 1}, {s, s, -s, 1}, {-s, -s, -s, 1}, {-s, s, -s, 1}};
    g.normals = {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}};
    g.uvs = {{0, 0}};
    // Per face (in normal order) its two triangles, counter-clockwise seen from outside.
    constexpr int faces[6][6] = {{0, 1, 2, 2, 3, 0}, {0, 3, 4, 4, 5, 0}, {2, 6, 4, 4, 3, 2},
                                 {1, 6, 2, 6, 1, 7}, {1, 5, 7, 5, 1, 0}, {5, 4, 6, 6, 7, 5}};
    for (int face = 0; face < 6; ++face) {
        for (int p : faces[face]) g.vertices.push_back(Vertex{p, face, 0});
    }
    g.vertices_in_polygon = 3;
    g.flipped_yuvs = false;
    return domain::scene::assets::Mesh(std::move(g));
}

}  // namespace domain::rigging::mesh
