#include "common/geometry_attributes.h"

#include <gtest/gtest.h>

namespace common::geometry {
namespace {

TEST(MeshRecords, DefaultsAreEmptyAndCompareByValue) {
    Mesh mesh;
    EXPECT_EQ(mesh.vertices_in_polygon, 0);
    EXPECT_FALSE(mesh.flipped_yuvs);
    mesh.positions.emplace_back(1.0f, 2.0f, 3.0f, 1.0f);
    mesh.vertices.push_back({0, 0, 0});
    Mesh copy = mesh;
    EXPECT_EQ(copy, mesh);
    copy.positions[0].x() = 5.0f;
    EXPECT_NE(copy, mesh);

    MeshShape shape;
    EXPECT_TRUE(shape.vertices.empty());
    EXPECT_EQ(shape.factor, 0.0f);
    MeshBlendshape blendshape{MeshBlendshapeChannel{shape, shape}};
    EXPECT_EQ(blendshape[0].size(), 2u);

    MeshSkin skin{{{VertexWeight{1, 0.5f}, VertexWeight{2, 0.5f}}}, {}};
    EXPECT_EQ(skin.vertices_weights[0][1], (VertexWeight{2, 0.5f}));
}

}  // namespace
}  // namespace common::geometry
