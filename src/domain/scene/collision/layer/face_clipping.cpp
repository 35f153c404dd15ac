#include "domain/scene/collision/layer/face_clipping.h"

#include <cmath>

#include <Eigen/Geometry>

namespace domain::scene::collision::layer {
namespace {

// Clipping runs in double precision: a plane's face is a square of a very large half extent.
using Vec = Eigen::Vector3d;

struct SidePlane {
    Vec normal;  // points out of the clipping region
    Vec point;
};

std::vector<Vec> toDouble(const std::vector<Eigen::Vector3f>& face) {
    std::vector<Vec> out;
    out.reserve(face.size());
    for (const auto& p : face) out.push_back(p.cast<double>());
    return out;
}

Vec centroid(const std::vector<Vec>& face) {
    Vec c = Vec::Zero();
    for (const auto& p : face) c += p;
    return c / static_cast<double>(face.size());
}

Vec newellNormal(const std::vector<Vec>& face) {
    Vec n = Vec::Zero();
    for (std::size_t i = 0; i < face.size(); ++i) n += face[i].cross(face[(i + 1) % face.size()]);
    return n;
}

// Side planes of the prism swept by the reference face along the axis.
std::vector<SidePlane> sidePlanes(const std::vector<Vec>& reference, const Vec& axis) {
    std::vector<SidePlane> planes;
    if (reference.size() == 2) {
        Vec e = reference[1] - reference[0];
        e -= e.dot(axis) * axis;
        if (e.squaredNorm() <= 0.0) return planes;
        planes.push_back({-e, reference[0]});
        planes.push_back({e, reference[1]});
        return planes;
    }
    const Vec centre = centroid(reference);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const Vec& p = reference[i];
        const Vec& q = reference[(i + 1) % reference.size()];
        Vec side = (q - p).cross(axis);
        if (side.squaredNorm() <= 0.0) continue;
        if (side.dot(centre - p) > 0.0) side = -side;
        planes.push_back({side, p});
    }
    return planes;
}

std::vector<Vec> clipPolygon(std::vector<Vec> polygon, const std::vector<SidePlane>& planes) {
    for (const SidePlane& plane : planes) {
        if (polygon.empty()) break;
        std::vector<Vec> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Vec& a = polygon[i];
            const Vec& b = polygon[(i + 1) % polygon.size()];
            const double da = plane.normal.dot(a - plane.point);
            const double db = plane.normal.dot(b - plane.point);
            if (da <= 0.0) out.push_back(a);
            if ((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0)) out.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon = std::move(out);
    }
    return polygon;
}

std::vector<Vec> clipSegment(const Vec& a, const Vec& b, const std::vector<SidePlane>& planes) {
    double t0 = 0.0;
    double t1 = 1.0;
    for (const SidePlane& plane : planes) {
        const double da = plane.normal.dot(a - plane.point);
        const double db = plane.normal.dot(b - plane.point);
        if (da > 0.0 && db > 0.0) return {};
        if (da > 0.0) t0 = std::max(t0, da / (da - db));
        if (db > 0.0) t1 = std::min(t1, da / (da - db));
        if (t0 > t1) return {};
    }
    return {a + t0 * (b - a), a + t1 * (b - a)};
}

}  // namespace

void clipFaces(const Eigen::Vector3f& contactOn1, const Eigen::Vector3f& contactOn2, const Eigen::Vector3f& axisIn,
               float maxContactDistance, const std::vector<Eigen::Vector3f>& face1In,
               const std::vector<Eigen::Vector3f>& face2In, ContactPoints& out) {
    const auto addContact = [&] {
        out.on_1.push_back(contactOn1);
        out.on_2.push_back(contactOn2);
    };
    const double axisLength = axisIn.cast<double>().norm();
    if (face1In.size() < 2 || face2In.size() < 2 || !(axisLength > 0.0)) return addContact();
    const Vec axis = axisIn.cast<double>() / axisLength;
    const std::vector<Vec> face1 = toDouble(face1In);
    const std::vector<Vec> face2 = toDouble(face2In);

    // The reference face is a polygon when either face is one; the other face is clipped to it.
    const bool referenceIs1 = face1.size() >= 3 || face2.size() < 3;
    const std::vector<Vec>& reference = referenceIs1 ? face1 : face2;
    const std::vector<Vec>& incident = referenceIs1 ? face2 : face1;

    Vec referenceNormal;
    if (reference.size() >= 3) {
        referenceNormal = newellNormal(reference);
    } else {
        const Vec e = reference[1] - reference[0];
        referenceNormal = e.cross(axis).cross(e);
    }
    const double along = referenceNormal.dot(axis);
    if (std::abs(along) <= 1e-9 * referenceNormal.norm()) return addContact();
    const Vec referencePoint = centroid(reference);

    const std::vector<SidePlane> planes = sidePlanes(reference, axis);
    const std::vector<Vec> clipped =
        incident.size() == 2 ? clipSegment(incident[0], incident[1], planes) : clipPolygon(incident, planes);

    const std::size_t before = out.on_1.size();
    for (const Vec& point : clipped) {
        const Vec projected = point - axis * (referenceNormal.dot(point - referencePoint) / along);
        const Vec& p1 = referenceIs1 ? projected : point;
        const Vec& p2 = referenceIs1 ? point : projected;
        if ((p2 - p1).dot(axis) <= maxContactDistance) {
            out.on_1.push_back(p1.cast<float>());
            out.on_2.push_back(p2.cast<float>());
        }
    }
    if (out.on_1.size() == before) addContact();
}

}  // namespace domain::scene::collision::layer
