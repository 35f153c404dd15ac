#pragma once

#include <cmath>
#include <cstddef>
#include <span>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/rig_node/ports.h"

namespace domain::scene::rig_node::library::detail {

// Reads the elements of an array input port one by one, on demand.
template <class V>
struct ArrayReader {
    std::span<const input_t<V>> ports;
    const at* values = nullptr;

    std::size_t size() const { return ports.size(); }
    V operator[](std::size_t i) const { return (*values)(ports[i]); }
};

// A joint's curve parameter: a finite value above 0 as it is, anything else as 1.
struct ParamsReader {
    ArrayReader<float> params;

    std::size_t size() const { return params.size(); }
    float operator[](std::size_t i) const {
        const float x = params[i];
        return std::isfinite(x) && x > 0.f ? x : 1.f;
    }
};

// Writes the elements of an array output port one by one.
template <class V>
struct ArrayWriter {
    std::span<const output_t<V>> ports;
    const at* values = nullptr;

    std::size_t size() const { return ports.size(); }
    void set(std::size_t i, const V& value) const { (*values)(ports[i]) = value; }
};

// Places the joints between neck and head on the cubic Bezier (neckP, neckP, C, headP) and
// aims each at the joint before it (the first at headP); the neck is re-aimed at the last.
// axis: 0 X, 1 Y, else Z. Every array view has the length of pOut.
void ik_neck_impl(int axis, bool negateAxis, bool useOffsets, const Eigen::Vector3f& neckP,
                  const Eigen::Quaternionf& neckQ, const Eigen::Quaternionf& neckRotOffset,
                  const Eigen::Vector3f& headP, const Eigen::Quaternionf& headQ, const Eigen::Vector3f& offsetP,
                  const ArrayReader<Eigen::Vector3f>& posOffsets, const ArrayReader<Eigen::Quaternionf>& rotOffsets,
                  const ParamsReader& params, Eigen::Vector3f& neckPOut, Eigen::Quaternionf& neckQOut,
                  Eigen::Vector3f& headPOut, Eigen::Quaternionf& headQOut, const ArrayWriter<Eigen::Vector3f>& pOut,
                  const ArrayWriter<Eigen::Quaternionf>& qOut);

}  // namespace domain::scene::rig_node::library::detail
