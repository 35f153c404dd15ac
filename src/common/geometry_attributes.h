#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <Eigen/Core>

namespace common::geometry {

// Rows of four floats in 16-byte aligned storage (positions, normals and their blend-shape targets).
using Vector4fList = std::vector<Eigen::Vector4f, Eigen::aligned_allocator<Eigen::Vector4f>>;
// Rows of two floats (texture coordinates).
using Vector2fList = std::vector<Eigen::Vector2f>;
// 4x4 float matrices in 16-byte aligned storage.
using Matrix4fList = std::vector<Eigen::Matrix4f, Eigen::aligned_allocator<Eigen::Matrix4f>>;

// One polygon corner: indices into the mesh's positions, normals and uvs.
struct Vertex {
    // Index into Mesh::positions.
    std::int32_t vertex_index = 0;
    // Index into Mesh::normals.
    std::int32_t normal_index = 0;
    // Index into Mesh::uvs.
    std::int32_t uv_index = 0;

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// A multi-indexed polygon mesh: every corner names its own position, normal and uv.
struct Mesh {
    // Points in model space, w = 1.
    Vector4fList positions;
    // Directions in model space, w = 0.
    Vector4fList normals;
    // Texture coordinates (u, v).
    Vector2fList uvs;
    // Polygon corners, vertices_in_polygon consecutive corners per polygon.
    std::vector<Vertex> vertices;
    // Corners per polygon: 3 for triangles, 4 for quads, 0 while unset.
    std::int32_t vertices_in_polygon = 0;
    // The renderer shows v as 1 - v; the stored uvs stay as they are.
    bool flipped_yuvs = false;

    friend bool operator==(const Mesh&, const Mesh&) = default;
};

// One skin influence on a position.
struct VertexWeight {
    // Joint slot: index into the skin's joint list and its inverse bind matrices.
    std::int32_t index = 0;
    // Share of the joint's motion, usually in [0, 1].
    float weight = 0.0f;

    friend bool operator==(const VertexWeight&, const VertexWeight&) = default;
};

// The skin of a mesh.
struct MeshSkin {
    // One list of influences per mesh position, in position order.
    std::vector<std::vector<VertexWeight>> vertices_weights;
    // One inverse bind matrix per joint slot (column vectors).
    Matrix4fList inverse_bind_matrices;

    friend bool operator==(const MeshSkin&, const MeshSkin&) = default;
};

// One blend-shape target: the mesh's positions and normals as they look at full weight.
struct MeshShape {
    // Target positions, indexed like Mesh::positions, w = 1.
    Vector4fList vertices;
    // Target normals, indexed like Mesh::normals, w = 0.
    Vector4fList normals;
    // Name of the target shape.
    std::string name;
    // Channel weight at which this target is reached fully, as a fraction (-1 to 1).
    float factor = 0.0f;

    friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

// The in-between targets of one blend-shape channel, in order.
using MeshBlendshapeChannel = std::vector<MeshShape>;

// The channels of one blend shape, in order.
using MeshBlendshape = std::vector<MeshBlendshapeChannel>;

// Compacts the mesh in place: exactly equal positions, normals and uvs merge (positions only when
// their skin influences, joints and weights alike, and every blend-shape target agree too; normals
// only when every target's normals agree; an element with a NaN never merges), elements no corner
// references are dropped, and the kept elements are renumbered in order of first reference by the
// corners. The corners, the skin's weight lists and every target's vertices and normals are
// rewritten to match. skin may be null; every blend-shape pointer must be valid. Inconsistent input
// (a negative corner index, or an array, target or skin shorter than the indices need) leaves
// everything unchanged. Runs on oneTBB worker threads; nobody else may touch the mesh, skin or
// targets meanwhile. Running out of memory while the new arrays are built leaves everything
// unchanged too.
void optimizeGeometry(Mesh& mesh, MeshSkin* skin, std::vector<MeshBlendshape*> blendshapes);

}  // namespace common::geometry
