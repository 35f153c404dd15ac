#include "rig_engine/ik/spring_potential.h"

namespace rig_engine::articulated_skeleton {

double Potential::operator()(std::vector<Eigen::Vector3d>& force, std::vector<Eigen::Vector3d>& torque,
                             const std::vector<Eigen::Vector3d>& positions,
                             const std::vector<Eigen::Quaterniond>& rotations,
                             const std::vector<double>& masses) const {
    using Eigen::Vector3d;
    double energy = 0.0;
    for (const Ball_spring& s : *balls_) {
        const Vector3d leverA = rotations.at(s.body_a) * s.point_a;
        const Vector3d leverB = rotations.at(s.body_b) * s.point_b;
        const Vector3d e = (positions.at(s.body_b) + leverB) - (positions.at(s.body_a) + leverA);
        force.at(s.body_a) += e;
        force.at(s.body_b) -= e;
        torque.at(s.body_a) += leverA.cross(e);
        torque.at(s.body_b) -= leverB.cross(e);
        energy += 0.5 * e.squaredNorm();
    }
    for (const Hinge_spring& s : *hinges_) {
        const Eigen::Quaterniond& qa = rotations.at(s.body_a);
        const Eigen::Quaterniond& qb = rotations.at(s.body_b);
        const Vector3d a1 = qa * s.point_a1, a2 = qa * s.point_a2;
        const Vector3d b1 = qb * s.point_b1, b2 = qb * s.point_b2;
        const Vector3d& xa = positions.at(s.body_a);
        const Vector3d& xb = positions.at(s.body_b);
        const Vector3d half1 = 0.5 * ((xb + b1) - (xa + a1));
        const Vector3d half2 = 0.5 * ((xb + b2) - (xa + a2));
        force.at(s.body_a) += half1 + half2;
        force.at(s.body_b) -= half1 + half2;
        torque.at(s.body_a) += a1.cross(half1) + a2.cross(half2);
        torque.at(s.body_b) -= b1.cross(half1) + b2.cross(half2);
        // ¼|e|² = |e/2|².
        energy += half1.squaredNorm() + half2.squaredNorm();
    }
    for (const Fix_spring& s : *fixes_) {
        const Vector3d lever = rotations.at(s.body) * s.point;
        const Vector3d t = s.target - (positions.at(s.body) + lever);
        force.at(s.body) += t;
        torque.at(s.body) += lever.cross(t);
        energy += 0.5 * t.squaredNorm();
    }
    for (const Com_spring& s : *coms_) {
        double mass = 0.0;
        Vector3d weighted = Vector3d::Zero();
        for (int i : s.bodies) {
            mass += masses.at(i);
            weighted += masses.at(i) * positions.at(i);
        }
        const Vector3d g = s.target - weighted / mass;
        for (int i : s.bodies) force.at(i) += g * (masses.at(i) / mass);
        energy += 0.5 * g.squaredNorm();
    }
    return energy;
}

}  // namespace rig_engine::articulated_skeleton
