#include "domain/scene/assets/dna_kit/euler.h"

namespace domain::scene::assets::dna_kit {

Eigen::Quaternionf euler2quat(const Eigen::Vector3f& angles, RotationSequence sequence, RotationSign sign) {
    const Eigen::Vector3f a = sign == RotationSign::Negative ? Eigen::Vector3f(-angles) : angles;
    const Eigen::Quaternionf x(Eigen::AngleAxisf(a.x(), Eigen::Vector3f::UnitX()));
    const Eigen::Quaternionf y(Eigen::AngleAxisf(a.y(), Eigen::Vector3f::UnitY()));
    const Eigen::Quaternionf z(Eigen::AngleAxisf(a.z(), Eigen::Vector3f::UnitZ()));
    // About fixed axes the first rotation applied is the rightmost factor.
    switch (sequence) {
        case RotationSequence::XYZ:
            return z * y * x;
        case RotationSequence::XZY:
            return y * z * x;
        case RotationSequence::YXZ:
            return z * x * y;
        case RotationSequence::YZX:
            return x * z * y;
        case RotationSequence::ZXY:
            return y * x * z;
        case RotationSequence::ZYX:
            return x * y * z;
    }
    return z * y * x;
}

}  // namespace domain::scene::assets::dna_kit
