#include "domain/scene/rig_node/library/ik_spline_node.h"

#include <fmt/format.h>

#include "logger/scoped_logger.h"

namespace domain::scene::rig_node::library::detail {

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;

// Port values of one evaluation, reused on each thread.
struct Buffers {
    std::vector<Vector3f> points, positions;
    std::vector<Quaternionf> orientations, rotations;
    std::vector<float> lengths;
};

}  // namespace

void warn_inconsistent(const char* type_name, const Spline_lengths& l) {
    VK_LOG(Warning) << fmt::format(
        "rig node '{}' writes nothing: {} control points, {} orientations, {} bone lengths, {} output positions, {} "
        "output orientations",
        type_name, l.points, l.orientations, l.lengths, l.out_positions, l.out_orientations);
}

void run_ik_spline(std::span<const input_t<Vector3f>> points, const input_t<Vector3f>* extra,
                   std::span<const input_t<Quaternionf>> orientations, std::span<const input_t<float>> lengths,
                   std::span<const output_t<Vector3f>> out_positions,
                   std::span<const output_t<Quaternionf>> out_orientations, const at& values) {
    const std::size_t n = lengths.size();
    if (n == 0) return;
    thread_local Buffers b;
    b.points.clear();
    for (const auto& port : points) b.points.push_back(values(port));
    if (extra) b.points.push_back(values(*extra));
    b.orientations.clear();
    for (const auto& port : orientations) b.orientations.push_back(values(port));
    b.lengths.clear();
    for (const auto& port : lengths) b.lengths.push_back(values(port));
    b.positions.resize(n);
    b.rotations.resize(n);
    ik_spline_impl(b.points, b.orientations, b.lengths, b.positions, b.rotations);
    for (std::size_t i = 0; i < n; ++i) {
        values(out_positions[i]) = b.positions[i];
        values(out_orientations[i]) = b.rotations[i];
    }
}

}  // namespace domain::scene::rig_node::library::detail
