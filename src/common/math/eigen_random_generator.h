#pragma once

#include <cstdint>
#include <random>

#include <Eigen/Core>
#include <Eigen/Geometry>

namespace common {

// Seeded MT19937 source of uniform floats, vectors and rotations. One thread at a time.
class EigenRandomGenerator {
public:
    // Seeds the engine by the reference MT19937 initialisation.
    explicit EigenRandomGenerator(int seed);

    // One engine output as a float in [0, 1).
    float randomFloat();
    // One engine output as a float in [lo, hi) (for lo < hi).
    float randomFloat(float lo, float hi);
    // Each component in [0, 1); drawn for z first, then y, then x.
    Eigen::Vector3f insideUnitCube();
    // A unit direction with non-negative coordinates.
    Eigen::Vector3f onUnitSphere();
    // A unit quaternion turning by up to maxAngle radians about a random axis.
    Eigen::Quaternionf randomRotation(float maxAngle);

    // The float nearest to word / 2^32, except that 1 becomes the largest float below 1.
    static float unitFloat(std::uint32_t word);
    // lo + (hi − lo)·u, kept below hi when rounding would reach it.
    static float scaleUnitFloat(float u, float lo, float hi);

private:
    std::mt19937 engine_;
};

}  // namespace common
