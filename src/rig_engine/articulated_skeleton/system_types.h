#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <boost/container/static_vector.hpp>
#include <boost/container/vector.hpp>

namespace rig_engine::articulated_skeleton {
struct Equilibrate_settings;
}

// The constraint system of one island of an articulated skeleton: points (double precision,
// scene units), rigid frames spanned by three points, chains of frames, and the constraint kinds
// that the linearized relaxation satisfies. Every group kind K provides get, get_binding,
// find_chain_index, make_binding, solve_linearized and evaluate_error; the stiff chain and the
// additional twist provide make_binding and solve_linearized only.
namespace rig_engine::articulated_skeleton::system_types {

// An element of the vector of kind T in the Constraint_system.
template <class T>
struct Index {
    std::int32_t value = 0;
    friend constexpr bool operator==(Index, Index) = default;
};

// Names a point: an index into System::points.
struct Point_index_tag {};

struct Constraint_system;
struct Constraint_bindings;
struct System;

// Point indices a kind may move in one pass, at most N (the kind's own points): inline storage
// keeps bindings and steps off the heap. (Boost 1.74's small_vector holds fewer than N inline.)
template <std::size_t N>
using Point_list = boost::container::static_vector<int, N>;

// The list as a span of point indices.
template <std::size_t N>
std::span<const int> as_span(const Point_list<N>& points) {
    return {points.data(), points.size()};
}

using Movable = boost::container::vector<bool>;

// What evaluate_error measures: every constraint (0), or only those whose binding moves something (1).
enum class Error_evaluation_mode : int { all = 0, movable = 1 };

// (translation error in scene units, rotation error in radians); +infinity when degenerate.
using Error = std::pair<double, double>;

// A rigid frame spanned by three points; also the constraint that keeps its shape.
struct Frame {
    // Point index of the origin.
    int origin = 0;
    // Point index of the point fixing the local Z axis.
    int axis_point = 0;
    // Point index of the point fixing the roll about Z.
    int third_point = 0;
    // Rest distance from origin to axis point.
    double length = 0.0;
    // Rest distance of the third point from the bone line.
    double third_radius = 0.0;
    // Rest coordinate of the third point along the unit bone direction.
    double third_offset = 0.0;

    struct Binding {
        // Movable among origin and axis point (the axis point omitted when it is the origin).
        Point_list<2> length_points;
        // Movable among the three points, without duplicates.
        Point_list<3> frame_points;
        // The third point when movable.
        Point_list<1> third_points;
    };

    static const Frame& get(const Constraint_system& system, Index<Frame> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Frame> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Frame> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Frame> index);
    static Binding make_binding(const Constraint_system& system, const Frame& frame, const Movable& movable);
    static void solve_linearized(System& system, const Frame& frame, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Frame& frame, const Binding& binding,
                                Error_evaluation_mode mode);
};

// A point that must lie at given local coordinates of a frame.
struct Point_on_frame {
    // The carrying frame.
    Index<Frame> frame;
    // The point that must lie on it.
    int point = 0;
    // Position in the frame's local coordinates (scene units).
    Eigen::Vector3d local = Eigen::Vector3d::Zero();

    struct Binding {
        // Movable among the frame's origin, axis point, third point and point.
        Point_list<4> points;
    };

    static const Point_on_frame& get(const Constraint_system& system, Index<Point_on_frame> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Point_on_frame> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Point_on_frame> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Point_on_frame> index);
    static Binding make_binding(const Constraint_system& system, const Point_on_frame& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Point_on_frame& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Point_on_frame& constraint, const Binding& binding,
                                Error_evaluation_mode mode);
};

// Two frame-attached points that must meet.
struct Connection {
    // The first side (its frame and local are used, not its point).
    Index<Point_on_frame> first;
    Index<Point_on_frame> second;
    // This constraint may move the first side's frame.
    bool move_first = true;
    bool move_second = true;

    struct Binding {
        bool move_first = false;
        bool move_second = false;
        // Movable points of the first side's frame when move_first.
        Point_list<3> first_points;
        Point_list<3> second_points;
    };

    static const Connection& get(const Constraint_system& system, Index<Connection> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Connection> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Connection> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Connection> index);
    static Binding make_binding(const Constraint_system& system, const Connection& constraint, const Movable& movable);
    static void solve_linearized(System& system, const Connection& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Connection& constraint, const Binding& binding,
                                Error_evaluation_mode mode);
};

// The binding of the frame-pair kinds (rotation, translation, transformation).
struct Frame_pair_binding {
    // Forced false for a world parent.
    bool affects_parent = false;
    bool affects_child = false;
    Point_list<3> parent_points;
    Point_list<3> child_points;
};

// The child's rotation in its space equals the parent's in its space followed by an offset.
struct Rotation_constraint {
    // −1 = the world.
    Index<Frame> parent_frame{-1};
    Index<Frame> parent_space_frame{-1};
    // Always a frame.
    Index<Frame> child_frame;
    Index<Frame> child_space_frame{-1};
    Eigen::Quaterniond rotation_offset = Eigen::Quaterniond::Identity();
    bool affects_parent = false;
    bool affects_child = true;

    using Binding = Frame_pair_binding;

    static const Rotation_constraint& get(const Constraint_system& system, Index<Rotation_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Rotation_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Rotation_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Rotation_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Rotation_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Rotation_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Rotation_constraint& constraint, const Binding& binding,
                                Error_evaluation_mode mode);
};

// The child's origin in its space equals the parent's in its space plus an offset.
struct Translation_constraint {
    Index<Frame> parent_frame{-1};
    Index<Frame> parent_space_frame{-1};
    Index<Frame> child_frame;
    Index<Frame> child_space_frame{-1};
    // Scene units, in the parent space.
    Eigen::Vector3d translation_offset = Eigen::Vector3d::Zero();
    bool affects_parent = false;
    bool affects_child = true;

    using Binding = Frame_pair_binding;

    static const Translation_constraint& get(const Constraint_system& system, Index<Translation_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Translation_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Translation_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Translation_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Translation_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Translation_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Translation_constraint& constraint, const Binding& binding,
                                Error_evaluation_mode mode);
};

// Euler-angle (z, y, x) limits on the rotation of a child frame relative to a parent frame.
struct Rotation_limits_constraint {
    Index<Frame> parent_frame{-1};
    Index<Frame> parent_space_frame{-1};
    Index<Frame> child_frame;
    Index<Frame> child_space_frame{-1};
    // Radians, about x, y and z.
    Eigen::Vector3d min_angles = Eigen::Vector3d::Zero();
    Eigen::Vector3d max_angles = Eigen::Vector3d::Zero();
    // Applied on the parent side.
    Eigen::Quaterniond rotation_offset = Eigen::Quaterniond::Identity();
    // Applied on the child side.
    Eigen::Quaterniond child_rotation_offset = Eigen::Quaterniond::Identity();
    bool affects_parent = false;
    bool affects_child = true;

    struct Binding {
        bool affects_parent = false;
        bool affects_child = false;
        // The parent's movable points, then the child's, without duplicates.
        Point_list<6> pair_points;
    };

    static const Rotation_limits_constraint& get(const Constraint_system& system,
                                                 Index<Rotation_limits_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Rotation_limits_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Rotation_limits_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system,
                                               Index<Rotation_limits_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Rotation_limits_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Rotation_limits_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Rotation_limits_constraint& constraint,
                                const Binding& binding, Error_evaluation_mode mode);
};

// Keeps the distance between two points within [min_distance, max_distance].
struct Distance_limit_constraint {
    int first_point = 0;
    int second_point = 0;
    // Scene units; min_distance ≤ max_distance.
    float min_distance = 0.0f;
    float max_distance = 0.0f;
    bool move_first_point = true;
    bool move_second_point = true;

    struct Binding {
        bool move_first_point = false;
        bool move_second_point = false;
        // The flag and the point movable in this pass.
        bool first_movable = false;
        bool second_movable = false;
    };

    static const Distance_limit_constraint& get(const Constraint_system& system,
                                                Index<Distance_limit_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Distance_limit_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Distance_limit_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Distance_limit_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Distance_limit_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Distance_limit_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Distance_limit_constraint& constraint,
                                const Binding& binding, Error_evaluation_mode mode);
};

// Drives the child's position or rotation per axis from the parent's by mapping ranges.
struct Transformation_constraint {
    enum class Type : int { position = 0, rotation = 1 };

    Type parent_transform_type = Type::position;
    Index<Frame> parent_frame{-1};
    Index<Frame> parent_space_frame{-1};
    // When false the normalised source parameters are clamped to [0, 1].
    bool extrapolate = false;
    Eigen::Vector3d source_range_min = Eigen::Vector3d::Zero();
    Eigen::Vector3d source_range_max = Eigen::Vector3d::Zero();
    Type child_transform_type = Type::position;
    Index<Frame> child_frame;
    Index<Frame> child_space_frame{-1};
    // The source axis (0 = x, 1 = y, 2 = z) feeding each target axis.
    int x_source_axis = 0;
    int y_source_axis = 1;
    int z_source_axis = 2;
    Eigen::Vector3d target_range_min = Eigen::Vector3d::Zero();
    Eigen::Vector3d target_range_max = Eigen::Vector3d::Zero();
    Eigen::Vector3d translation_offset = Eigen::Vector3d::Zero();
    Eigen::Quaterniond rotation_offset = Eigen::Quaterniond::Identity();
    bool affects_parent = false;
    bool affects_child = true;
    bool valid = false;
    // Per target axis, the source axes whose parameters are averaged for it.
    std::array<std::vector<int>, 3> forward_axes;
    // Per source axis, the target axes (in order x, y, z) it feeds.
    std::array<std::vector<int>, 3> inverse_axes;

    using Binding = Frame_pair_binding;

    // What the builder does after filling the fields: checks the types and source axes and fills
    // valid and the axis lists (an invalid record gets types 0, source axes 0, 1, 2 and no
    // inverse lists).
    void fill_axis_lists(int parent_type, int child_type);

    static const Transformation_constraint& get(const Constraint_system& system,
                                                Index<Transformation_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Transformation_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Transformation_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Transformation_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Transformation_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Transformation_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Transformation_constraint& constraint,
                                const Binding& binding, Error_evaluation_mode mode);
};

// An ordered run of frames; not a constraint.
struct Chain {
    // Frame indices in chain order; the axis runs from the first origin to the last axis point.
    std::vector<int> frames;
    int start_point = 0;
    int end_point = 0;
};

// Keeps a chain in the plane through its axis and a pole direction.
struct Pole_constraint {
    // Index of a Chain.
    int chain = 0;
    // Any length.
    Eigen::Vector3d direction = Eigen::Vector3d::UnitX();

    struct Binding {};

    static const Pole_constraint& get(const Constraint_system& system, Index<Pole_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Pole_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings, Index<Pole_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system, Index<Pole_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Pole_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Pole_constraint& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Pole_constraint& constraint, const Binding& binding,
                                Error_evaluation_mode mode);
};

// Sets the roll of every frame of a chain relative to the chain plane's normal.
struct Orthogonal_additional_constraint {
    int chain = 0;
    Eigen::Vector3d direction = Eigen::Vector3d::UnitX();
    // One roll angle (radians) per chain frame, in chain order; a frame without one is left alone.
    std::vector<double> angles;

    struct Binding {};

    static const Orthogonal_additional_constraint& get(const Constraint_system& system,
                                                       Index<Orthogonal_additional_constraint> index);
    static Binding& get_binding(Constraint_bindings& bindings, Index<Orthogonal_additional_constraint> index);
    static const Binding& get_binding(const Constraint_bindings& bindings,
                                      Index<Orthogonal_additional_constraint> index);
    static std::optional<int> find_chain_index(const Constraint_system& system,
                                               Index<Orthogonal_additional_constraint> index);
    static Binding make_binding(const Constraint_system& system, const Orthogonal_additional_constraint& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Orthogonal_additional_constraint& constraint,
                                 const Binding& binding, const Equilibrate_settings& settings);
    static Error evaluate_error(const System& system, const Orthogonal_additional_constraint& constraint,
                                const Binding& binding, Error_evaluation_mode mode);
    // Where the third point of the i-th chain frame belongs for plane normal n; empty without a
    // target (degenerate bone, normal along the bone, or no angle for that frame).
    static std::optional<Eigen::Vector3d> target_position(const System& system,
                                                          const Orthogonal_additional_constraint& constraint,
                                                          std::size_t i, const Eigen::Vector3d& n);
};

// One frame of a stiff sub-chain.
struct Stiff_element {
    int frame = 0;
    bool origin_movable = false;
    bool third_movable = false;
};

// A piece of a stiff chain between two points that may not be moved.
struct Stiff_sub_chain {
    std::vector<Stiff_element> elements;
    // Where the piece starts and the point its end must reach.
    int from_point = 0;
    int to_point = 0;
};

// Keeps a chain rigid, bending only at its joints.
struct Stiff_chain {
    // Index of a Chain.
    int chain = 0;

    struct Binding {
        std::vector<Stiff_sub_chain> sub_chains;
    };

    static Binding make_binding(const Constraint_system& system, const Stiff_chain& constraint, const Movable& movable);
    static void solve_linearized(System& system, const Stiff_chain& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
};

// Spreads the twist of a run of frames over the frames in between.
struct Additional_twist {
    std::vector<Index<Frame>> frames;
    // Redistributes the current twist between run ends instead of spreading it against the
    // reference pose.
    bool smooth_inner = false;

    struct Binding {
        // The frames' origins and third points not movable in this pass, each once.
        std::vector<int> fixed_points;
    };

    static Binding make_binding(const Constraint_system& system, const Additional_twist& constraint,
                                const Movable& movable);
    static void solve_linearized(System& system, const Additional_twist& constraint, const Binding& binding,
                                 const Equilibrate_settings& settings);
};

struct Constraint_system {
    std::vector<Frame> frames;
    std::vector<Point_on_frame> points_on_frames;
    std::vector<Connection> connections;
    std::vector<Rotation_constraint> rotation_constraints;
    std::vector<Translation_constraint> translation_constraints;
    std::vector<Rotation_limits_constraint> rotation_limits_constraints;
    std::vector<Distance_limit_constraint> distance_limit_constraints;
    std::vector<Transformation_constraint> transformation_constraints;
    std::vector<Chain> chains;
    std::vector<Pole_constraint> pole_constraints;
    std::vector<Orthogonal_additional_constraint> orthogonal_additional_constraints;
    std::vector<Stiff_chain> stiff_chains;
    std::vector<Additional_twist> additional_twists;
};

// Element i of a vector belongs to element i of the matching constraint vector.
struct Constraint_bindings {
    std::vector<Frame::Binding> frames;
    std::vector<Point_on_frame::Binding> points_on_frames;
    std::vector<Connection::Binding> connections;
    std::vector<Rotation_constraint::Binding> rotation_constraints;
    std::vector<Translation_constraint::Binding> translation_constraints;
    std::vector<Rotation_limits_constraint::Binding> rotation_limits_constraints;
    std::vector<Distance_limit_constraint::Binding> distance_limit_constraints;
    std::vector<Transformation_constraint::Binding> transformation_constraints;
    std::vector<Pole_constraint::Binding> pole_constraints;
    std::vector<Orthogonal_additional_constraint::Binding> orthogonal_additional_constraints;
    std::vector<Stiff_chain::Binding> stiff_chains;
    std::vector<Additional_twist::Binding> additional_twists;
};

// A reference to one constraint of a group kind; the alternative number names the kind.
using Constraint_reference =
    std::variant<Index<Frame>, Index<Point_on_frame>, Index<Connection>, Index<Rotation_constraint>,
                 Index<Translation_constraint>, Index<Rotation_limits_constraint>, Index<Distance_limit_constraint>,
                 Index<Transformation_constraint>, Index<Pole_constraint>, Index<Orthogonal_additional_constraint>>;

struct Constraint_group {
    std::vector<Constraint_reference> constraints;
};

// The points a constraint depends on, each once, in insertion order.
class Constraint_dependencies {
public:
    void append(Index<Point_index_tag> point);
    // Origin, axis point and third point.
    void append(const Frame& frame);
    const boost::container::static_vector<int, 12>& points() const { return points_; }

private:
    boost::container::static_vector<int, 12> points_;
};

// What one relaxation call remembers: each frame's rotation with the exact positions it came from,
// and each rotation limit's correction with the frame transforms it came from. Active only while
// linearized_relaxation runs on the system, when the constraints and bindings cannot change.
// Written on every step, so it keeps cache lines of its own: systems relaxed side by side on
// different threads (islands, frames of an animation) do not share a line through it.
struct alignas(64) Relaxation_memo {
    struct Frame_entry {
        // Origin, axis point and third point, bit for bit, as last read.
        std::array<Eigen::Vector3d, 3> points;
        Eigen::Quaterniond rotation = Eigen::Quaterniond::Identity();
        // Changes whenever the positions do; 0 = nothing remembered.
        std::uint64_t version = 0;
        bool degenerate = false;
    };
    struct Projection_entry {
        // Versions of the parent, child, parent space and child space frames (world: kWorld).
        std::array<std::uint64_t, 4> versions{};
        Eigen::Quaterniond correction = Eigen::Quaterniond::Identity();
        bool valid = false;
    };
    static constexpr std::uint64_t kWorld = ~std::uint64_t{0};

    std::vector<Frame_entry> frames;
    std::vector<Projection_entry> rotation_limits;
    std::uint64_t next_version = 1;
    bool active = false;
};

// One island's points, constraints, groups and the bindings of the current pass. Moved, never copied.
struct System {
    System() = default;
    System(System&&) = default;
    System& operator=(System&&) = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    ~System() = default;

    // Current positions (scene units), by point index.
    std::vector<Eigen::Vector3d> points;
    // A second copy refreshed by the moves that say so; read by cached_frame_transform.
    std::vector<Eigen::Vector3d> cached_points;
    Constraint_system constraints;
    // Every constraint that belongs to no chain.
    Constraint_group group;
    // One per chain: the constraints acting within chain i.
    std::vector<Constraint_group> chain_groups;
    Constraint_bindings bindings;
    // Scratch of the relaxation, not part of the system's state; written through const access
    // (a system is used by one thread at a time).
    mutable Relaxation_memo memo;
};

// No bounds test: the builder guarantees every index names an existing element.
template <class T>
inline std::size_t slot(Index<T> index) {
    return static_cast<std::size_t>(index.value);
}

inline const Frame& Frame::get(const Constraint_system& system, Index<Frame> index) {
    return system.frames[slot(index)];
}
inline Frame::Binding& Frame::get_binding(Constraint_bindings& bindings, Index<Frame> index) {
    return bindings.frames[slot(index)];
}
inline const Frame::Binding& Frame::get_binding(const Constraint_bindings& bindings, Index<Frame> index) {
    return bindings.frames[slot(index)];
}

inline const Point_on_frame& Point_on_frame::get(const Constraint_system& system, Index<Point_on_frame> index) {
    return system.points_on_frames[slot(index)];
}
inline Point_on_frame::Binding& Point_on_frame::get_binding(Constraint_bindings& bindings,
                                                            Index<Point_on_frame> index) {
    return bindings.points_on_frames[slot(index)];
}
inline const Point_on_frame::Binding& Point_on_frame::get_binding(const Constraint_bindings& bindings,
                                                                  Index<Point_on_frame> index) {
    return bindings.points_on_frames[slot(index)];
}

inline const Connection& Connection::get(const Constraint_system& system, Index<Connection> index) {
    return system.connections[slot(index)];
}
inline Connection::Binding& Connection::get_binding(Constraint_bindings& bindings, Index<Connection> index) {
    return bindings.connections[slot(index)];
}
inline const Connection::Binding& Connection::get_binding(const Constraint_bindings& bindings,
                                                          Index<Connection> index) {
    return bindings.connections[slot(index)];
}

inline const Rotation_constraint& Rotation_constraint::get(const Constraint_system& system,
                                                           Index<Rotation_constraint> index) {
    return system.rotation_constraints[slot(index)];
}
inline Rotation_constraint::Binding& Rotation_constraint::get_binding(Constraint_bindings& bindings,
                                                                      Index<Rotation_constraint> index) {
    return bindings.rotation_constraints[slot(index)];
}
inline const Rotation_constraint::Binding& Rotation_constraint::get_binding(const Constraint_bindings& bindings,
                                                                            Index<Rotation_constraint> index) {
    return bindings.rotation_constraints[slot(index)];
}

inline const Translation_constraint& Translation_constraint::get(const Constraint_system& system,
                                                                 Index<Translation_constraint> index) {
    return system.translation_constraints[slot(index)];
}
inline Translation_constraint::Binding& Translation_constraint::get_binding(Constraint_bindings& bindings,
                                                                            Index<Translation_constraint> index) {
    return bindings.translation_constraints[slot(index)];
}
inline const Translation_constraint::Binding& Translation_constraint::get_binding(const Constraint_bindings& bindings,
                                                                                  Index<Translation_constraint> index) {
    return bindings.translation_constraints[slot(index)];
}

inline const Rotation_limits_constraint& Rotation_limits_constraint::get(const Constraint_system& system,
                                                                         Index<Rotation_limits_constraint> index) {
    return system.rotation_limits_constraints[slot(index)];
}
inline Rotation_limits_constraint::Binding& Rotation_limits_constraint::get_binding(
    Constraint_bindings& bindings, Index<Rotation_limits_constraint> index) {
    return bindings.rotation_limits_constraints[slot(index)];
}
inline const Rotation_limits_constraint::Binding& Rotation_limits_constraint::get_binding(
    const Constraint_bindings& bindings, Index<Rotation_limits_constraint> index) {
    return bindings.rotation_limits_constraints[slot(index)];
}

inline const Distance_limit_constraint& Distance_limit_constraint::get(const Constraint_system& system,
                                                                       Index<Distance_limit_constraint> index) {
    return system.distance_limit_constraints[slot(index)];
}
inline Distance_limit_constraint::Binding& Distance_limit_constraint::get_binding(
    Constraint_bindings& bindings, Index<Distance_limit_constraint> index) {
    return bindings.distance_limit_constraints[slot(index)];
}
inline const Distance_limit_constraint::Binding& Distance_limit_constraint::get_binding(
    const Constraint_bindings& bindings, Index<Distance_limit_constraint> index) {
    return bindings.distance_limit_constraints[slot(index)];
}

inline const Transformation_constraint& Transformation_constraint::get(const Constraint_system& system,
                                                                       Index<Transformation_constraint> index) {
    return system.transformation_constraints[slot(index)];
}
inline Transformation_constraint::Binding& Transformation_constraint::get_binding(
    Constraint_bindings& bindings, Index<Transformation_constraint> index) {
    return bindings.transformation_constraints[slot(index)];
}
inline const Transformation_constraint::Binding& Transformation_constraint::get_binding(
    const Constraint_bindings& bindings, Index<Transformation_constraint> index) {
    return bindings.transformation_constraints[slot(index)];
}

inline const Pole_constraint& Pole_constraint::get(const Constraint_system& system, Index<Pole_constraint> index) {
    return system.pole_constraints[slot(index)];
}
inline Pole_constraint::Binding& Pole_constraint::get_binding(Constraint_bindings& bindings,
                                                              Index<Pole_constraint> index) {
    return bindings.pole_constraints[slot(index)];
}
inline const Pole_constraint::Binding& Pole_constraint::get_binding(const Constraint_bindings& bindings,
                                                                    Index<Pole_constraint> index) {
    return bindings.pole_constraints[slot(index)];
}

inline const Orthogonal_additional_constraint& Orthogonal_additional_constraint::get(
    const Constraint_system& system, Index<Orthogonal_additional_constraint> index) {
    return system.orthogonal_additional_constraints[slot(index)];
}
inline Orthogonal_additional_constraint::Binding& Orthogonal_additional_constraint::get_binding(
    Constraint_bindings& bindings, Index<Orthogonal_additional_constraint> index) {
    return bindings.orthogonal_additional_constraints[slot(index)];
}
inline const Orthogonal_additional_constraint::Binding& Orthogonal_additional_constraint::get_binding(
    const Constraint_bindings& bindings, Index<Orthogonal_additional_constraint> index) {
    return bindings.orthogonal_additional_constraints[slot(index)];
}

}  // namespace rig_engine::articulated_skeleton::system_types
