#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <Eigen/Core>

// Spreading the roll of a chain of triangle frames along the chain. A frame's axis runs from
// its origin to its axis point; its roll is the direction of its third point about that axis.
// Turning a frame only moves its third point, about the frame's axis through its origin.
namespace rig_engine::common {

// One frame of the chain, by point indices.
struct Twist_distribution_frame {
    int origin = 0;
    int axis_point = 0;
    int third_point = 0;
    // The origin to axis point rest length (scene units); weights the distribution.
    double length = 0.0;
};

// Turns the frames between those whose roll is held (the chain's ends and the frames not
// movable) so that their roll follows the held ones. positions are read and written; cached
// are the reference pose the spread mode measures twist against. smoothInner false spreads
// the held frames' twist against the cached pose; true interpolates the roll between the ends
// of each range. Does nothing without frames or when movable has another size.
template <class T>
void solve_twist_distribution(std::span<Eigen::Matrix<T, 3, 1>> positions, std::span<const Eigen::Vector3d> cached,
                              const std::vector<Twist_distribution_frame>& frames, const std::vector<bool>& movable,
                              bool smoothInner);

namespace twist_distribution_detail {

// A held frame's twist handed to other frames, each with its weight.
struct Twist_step {
    // The frame whose twist is measured.
    int source = 0;
    // (frame index, weight): the frame turns by weight times the source's twist.
    std::vector<std::pair<int, double>> followers;
};

// The spread mode: every range's inner frames take the twist of its two ends against the
// cached pose, the frame next to an end the whole of it, the others less with their length.
template <class T>
void spread_twist(std::span<Eigen::Matrix<T, 3, 1>> positions, std::span<const Eigen::Vector3d> cached,
                  const std::vector<Twist_distribution_frame>& frames, const std::vector<bool>& movable);

// The smooth mode for frames first … end − 1: the twist between the range's ends is spread
// over the inner frames linearly by accumulated length (by index when all lengths are 0).
template <class T>
void preserve_twist_interpolation_range(std::span<Eigen::Matrix<T, 3, 1>> positions,
                                        const std::vector<Twist_distribution_frame>& frames,
                                        const std::vector<bool>& movable, int first, int end);

// The signed angle (radians) about axis1 from the reference direction offset0, carried from
// axis0 to axis1, to offset1; empty when a vector is degenerate (length not finite or below
// 1e-6).
template <class T>
std::optional<T> get_twist(const Eigen::Matrix<T, 3, 1>& axis0, const Eigen::Matrix<T, 3, 1>& axis1,
                           const Eigen::Matrix<T, 3, 1>& offset0, const Eigen::Matrix<T, 3, 1>& offset1);

// The steps of the range of frames first … end − 1: the last frame's twist to the inner frames
// from the last one down, then the first frame's to them from the first one up. Nothing for
// fewer than two frames.
void append_twist_range(std::vector<Twist_step>& steps, int first, int end,
                        const std::vector<Twist_distribution_frame>& frames);

// The step handing source's twist to list: weight 1 for the first listed frame, then
// (S − the lengths listed before) / S, S the lengths' sum. Nothing for an empty list or S ≤ 0.
void append_twist_step(std::vector<Twist_step>& steps, int source, const std::vector<int>& list,
                       const std::vector<Twist_distribution_frame>& frames);

}  // namespace twist_distribution_detail

}  // namespace rig_engine::common
