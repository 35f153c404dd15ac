#pragma once

// Private to the collision layer: shapes that are no compounds, placed in the world.

#include <LinearMath/btTransform.h>

#include "domain/scene/collision/layer/shape_impl.h"

namespace domain::scene::collision::layer::detail {

// A rigid placement: x -> rotation * x + position.
struct Placement {
    Eigen::Quaternionf rotation = Eigen::Quaternionf::Identity();
    Eigen::Vector3f position = Eigen::Vector3f::Zero();

    Eigen::Vector3f apply(const Eigen::Vector3f& x) const { return rotation * x + position; }
    Eigen::Vector3f applyInverse(const Eigen::Vector3f& x) const { return rotation.conjugate() * (x - position); }
    Placement then(const SubShape& child) const {
        return {(rotation * child.rotation).normalized(), apply(child.position)};
    }
    btTransform toBullet() const {
        btTransform t;
        t.setRotation(btQuaternion(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
        t.setOrigin(toBt(position));
        return t;
    }
};

// A shape that is no compound, placed in the world.
struct Leaf {
    const Shape::Impl* shape;
    Placement placement;
    SubShapeId id;
};

inline void gatherLeaves(const Shape& shape, const Placement& placement, std::vector<Leaf>& out) {
    if (shape.kind() != ShapeKind::Compound) {
        out.push_back({&shape.impl(), placement, {}});
        return;
    }
    const auto& children = shape.subShapes();
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        out.push_back({&children[i].shape->impl(), placement.then(children[i]), {i, -1}});
}

inline Bounds transformBounds(const Bounds& b, const Placement& placement) {
    Bounds out;
    if (!b.isValid()) return out;
    for (int corner = 0; corner < 8; ++corner)
        out.extend(placement.apply({corner & 1 ? b.max.x() : b.min.x(), corner & 2 ? b.max.y() : b.min.y(),
                                    corner & 4 ? b.max.z() : b.min.z()}));
    return out;
}

inline bool overlaps(const Bounds& a, const Bounds& b, float margin) {
    return (a.min.array() <= b.max.array() + margin).all() && (b.min.array() <= a.max.array() + margin).all();
}

}  // namespace domain::scene::collision::layer::detail
