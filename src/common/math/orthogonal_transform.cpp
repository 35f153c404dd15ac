#include "common/math/orthogonal_transform.h"

namespace math {

Eigen::Vector3f transformPoint(const OrthogonalTransform& a, const Eigen::Vector3f& p) {
    return a.rotation * p + a.position;
}

Eigen::Vector3f inverseTransformPoint(const OrthogonalTransform& a, const Eigen::Vector3f& p) {
    return a.rotation.inverse() * (p - a.position);
}

OrthogonalTransform combineTransforms(const OrthogonalTransform& a, const OrthogonalTransform& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

OrthogonalTransform transformsDifference(const OrthogonalTransform& a, const OrthogonalTransform& b) {
    const Eigen::Quaternionf inverse = a.rotation.inverse();
    return {inverse * (b.position - a.position), inverse * b.rotation};
}

OrthogonalTransform shiftTransform(const OrthogonalTransform& a, const OrthogonalTransform& b) {
    return {a.position + b.position, a.rotation * b.rotation};
}

OrthogonalTransform shiftFromTransforms(const OrthogonalTransform& a, const OrthogonalTransform& b) {
    return {b.position - a.position, b.rotation * a.rotation.inverse()};
}

}  // namespace math
