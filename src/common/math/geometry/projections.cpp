#include "common/math/geometry/projections.h"

#include <array>
#include <cmath>

#include <unsupported/Eigen/Polynomials>

namespace math {

namespace {

float dot(const Eigen::Vector3f& a, const Eigen::Vector3f& b) {
    return (a.x() * b.x() + a.y() * b.y()) + a.z() * b.z();
}

// Per coordinate, coefficients lowest power first.
using Cubic = std::array<Eigen::Vector3d, 4>;

double squaredDistance(const Cubic& offset, double t) {
    const Eigen::Vector3d v = ((offset[3] * t + offset[2]) * t + offset[1]) * t + offset[0];
    return v.squaredNorm();
}

// Drops negligible highest-power coefficients: the solver needs a non-zero leading coefficient,
// and a curve of lower degree (evenly spaced control points, for instance) makes them vanish up
// to rounding. Terms this small change G by far less than rounding anywhere on [0, 1].
Eigen::VectorXd trimmed(const Eigen::VectorXd& poly) {
    const double scale = poly.cwiseAbs().maxCoeff();
    Eigen::Index size = poly.size();
    while (size > 0 && std::abs(poly[size - 1]) <= scale * 1e-13) --size;
    return poly.head(size);
}

}  // namespace

Eigen::Vector3f projectPointOnLine(const Eigen::Vector3f& direction, const Eigen::Vector3f& linePoint,
                                   const Eigen::Vector3f& point) {
    return linePoint + direction * dot(direction, point - linePoint);
}

Eigen::Vector3f projectPointOnBasicLine(const Eigen::Vector3f& direction, const Eigen::Vector3f& point) {
    return direction * dot(direction, point);
}

double simpleBezierClosestPointParam(const Eigen::Vector3f& p0f, const Eigen::Vector3f& p1f, const Eigen::Vector3f& p2f,
                                     const Eigen::Vector3f& p3f, const Eigen::Vector3f& pointf) {
    const Eigen::Vector3d p0 = p0f.cast<double>(), p1 = p1f.cast<double>(), p2 = p2f.cast<double>(),
                          p3 = p3f.cast<double>(), x = pointf.cast<double>();
    // Power form of B(t) − x, lowest power first, from the rows of the cubic Bezier basis.
    const Cubic offset = {p0 - x, -3.0 * p0 + 3.0 * p1, 3.0 * p0 - 6.0 * p1 + 3.0 * p2, -p0 + 3.0 * p1 - 3.0 * p2 + p3};
    const std::array<Eigen::Vector3d, 3> derivative = {offset[1], 2.0 * offset[2], 3.0 * offset[3]};

    const double atEnd = (p3 - x).squaredNorm();
    const double atStart = (p0 - x).squaredNorm();
    double best = atEnd < atStart ? 1.0 : 0.0;
    double bestDistance = std::min(atEnd, atStart);

    // G(t) = (B(t) − x)·B′(t): its roots are where the squared distance is stationary.
    Eigen::VectorXd g = Eigen::VectorXd::Zero(6);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) g[i + j] += offset[i].dot(derivative[j]);
    }
    // Script arguments may be NaN or infinite; the solver is not given such a polynomial.
    if (!g.allFinite()) return best;
    const Eigen::VectorXd poly = trimmed(g);
    if (poly.size() < 2) return best;  // G constant: no isolated stationary point

    const Eigen::PolynomialSolver<double, Eigen::Dynamic> solver(poly);
    for (const auto& root : solver.roots()) {
        if (!(std::abs(root.imag()) < 1e-12)) continue;
        const double r = root.real();
        if (!(r >= 0.0 && r <= 1.0)) continue;
        const double distance = squaredDistance(offset, r);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = r;
        }
    }
    return best;
}

}  // namespace math
