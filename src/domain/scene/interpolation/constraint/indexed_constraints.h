#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <Eigen/Core>

#include "common/generic_id.h"
#include "common/math/rotation.h"
#include "domain/scene/interpolation/constraint/helpers/constraint_dependencies.h"
#include "domain/scene/interpolation/constraint/helpers/global_to_local_index_map.h"
#include "domain/scene/interpolation/constraint/value_ref.h"

namespace domain::scene::model {
class Topology;
class Behaviour;
struct Setting;
namespace behaviour {
class RelaxationPoint;
class TriangleRelaxationFrame;
class ClassicChain;
class PointOnFrame;
class TwoFrameConnectionPoint;
class DistanceLimitConstraint;
class RotationConstraint;
class TranslationConstraint;
class RotationLimitsConstraint;
class TransformationConstraint;
class StiffChain;
class PoleConstraint;
class OrthogonalAdditionalConstraint;
class TwistDistribution;
}  // namespace behaviour
}  // namespace domain::scene::model

namespace rig_engine::articulated_skeleton::system_types {
struct Frame;
struct Point_on_frame;
struct Connection;
struct Rotation_constraint;
struct Translation_constraint;
struct Rotation_limits_constraint;
struct Distance_limit_constraint;
struct Transformation_constraint;
struct Chain;
struct Pole_constraint;
struct Orthogonal_additional_constraint;
struct Stiff_chain;
struct Additional_twist;
}  // namespace rig_engine::articulated_skeleton::system_types

namespace domain::scene::interpolation {

class Setting_container;
struct Relax_index;

// The solver-neutral records of the relaxation and IK constraints: behaviour references become
// positions in the relax index's lists, data references become value references.
namespace indexed_constraint {

namespace bh = model::behaviour;
namespace sk = rig_engine::articulated_skeleton::system_types;

using Behaviour_id = common::GenericId<model::Behaviour>;
using Setting_id = common::GenericId<model::Setting>;
using Id_map = std::unordered_map<Behaviour_id, int>;
using Setting_value_fn = std::function<bool(const Setting_id&)>;

// What the build reads: the topology, the settings with their values at the frame, and the
// positions of the behaviours indexed so far.
struct Build_context {
    const model::Topology& topology;
    const Setting_container& settings;
    const Setting_value_fn& setting_value;
    Id_map points;
    Id_map frames;
    Id_map chains;
    Id_map points_on_frames;
};

// The four maps of one island.
struct Local_maps {
    Global_to_local_index_map points;
    Global_to_local_index_map frames;
    Global_to_local_index_map points_on_frames;
    Global_to_local_index_map chains;
};

struct Point {
    Value_ref<Eigen::Vector3f> global_position;
    Value_ref<Eigen::Vector3f> cached_global_position;
    // Position of the global_position data in the topology's data sequence.
    int data_position = 0;
    bool is_actual = false;
    bool is_fixed = false;
    bool set_after_relaxation = false;

    static std::vector<const bh::RelaxationPoint*> filter(const Build_context& context);
    static Point make_index(const bh::RelaxationPoint& behaviour, const Build_context& context);
};

struct Frame {
    int main_point = 0;
    int direction_point = 0;
    int additional_point = 0;
    Value_ref<float> main_direction_length;
    Value_ref<float> main_additional_length;
    Value_ref<float> additional_offset;

    static std::vector<const bh::TriangleRelaxationFrame*> filter(const Build_context& context);
    static Frame make_index(const bh::TriangleRelaxationFrame& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Frame& record, const Relax_index& index);
    static std::vector<sk::Frame> make_local_solver_constraints(const std::vector<Frame>& records,
                                                                const std::vector<int>& selection,
                                                                const Relax_index_storage& storage,
                                                                const Local_maps& maps);
};

struct Classic_chain {
    std::vector<int> frames;
    int start_point = 0;
    int end_point = 0;

    static std::vector<const bh::ClassicChain*> filter(const Build_context& context);
    static Classic_chain make_index(const bh::ClassicChain& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Classic_chain& record, const Relax_index& index);
    static std::vector<sk::Chain> make_local_solver_constraints(const std::vector<Classic_chain>& records,
                                                                const std::vector<int>& selection,
                                                                const Local_maps& maps);
};

struct Point_on_frame {
    int frame = 0;
    int point = 0;
    Value_ref<Eigen::Vector3f> local_position;

    static std::vector<const bh::PointOnFrame*> filter(const Build_context& context);
    static Point_on_frame make_index(const bh::PointOnFrame& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Point_on_frame& record, const Relax_index& index);
    static std::vector<sk::Point_on_frame> make_local_solver_constraints(const std::vector<Point_on_frame>& records,
                                                                         const std::vector<int>& selection,
                                                                         const Relax_index_storage& storage,
                                                                         const Local_maps& maps);
};

struct Connection {
    int parent_point = 0;
    int child_point = 0;
    Value_ref<bool> affects_parent;
    Value_ref<bool> affects_child;

    static std::vector<const bh::TwoFrameConnectionPoint*> filter(const Build_context& context);
    static Connection make_index(const bh::TwoFrameConnectionPoint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Connection& record, const Relax_index& index);
    static std::vector<sk::Connection> make_local_solver_constraints(const std::vector<Connection>& records,
                                                                     const std::vector<int>& selection,
                                                                     const Relax_index_storage& storage,
                                                                     const Local_maps& maps);
};

struct Distance_limit {
    int parent_point = 0;
    int child_point = 0;
    Value_ref<float> min_length;
    Value_ref<float> max_length;
    Value_ref<bool> affects_parent;
    Value_ref<bool> affects_child;

    static std::vector<const bh::DistanceLimitConstraint*> filter(const Build_context& context);
    static Distance_limit make_index(const bh::DistanceLimitConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Distance_limit& record, const Relax_index& index);
    static std::vector<sk::Distance_limit_constraint> make_local_solver_constraints(
        const std::vector<Distance_limit>& records, const std::vector<int>& selection,
        const Relax_index_storage& storage, const Local_maps& maps);
};

// The common head of the four frame-pair kinds; -1 for the world or no space frame.
struct Frame_pair_constraint {
    int parent_frame = -1;
    int parent_space_frame = -1;
    int child_frame = 0;
    int child_space_frame = -1;
    Value_ref<bool> affects_parent;
    Value_ref<bool> affects_child;

    // Fills the frame-pair head of a solver constraint of type S.
    template <class S>
    static void collect_to(S& target, const Frame_pair_constraint& head, const Relax_index_storage& storage,
                           const Global_to_local_index_map& frames);
};

struct Rotation : Frame_pair_constraint {
    Value_ref<math::Rotation> rotation_offset;

    static std::vector<const bh::RotationConstraint*> filter(const Build_context& context);
    static Rotation make_index(const bh::RotationConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Rotation& record, const Relax_index& index);
    static std::vector<sk::Rotation_constraint> make_local_solver_constraints(const std::vector<Rotation>& records,
                                                                              const std::vector<int>& selection,
                                                                              const Relax_index_storage& storage,
                                                                              const Local_maps& maps);
};

struct Translation : Frame_pair_constraint {
    Value_ref<Eigen::Vector3f> translation_offset;

    static std::vector<const bh::TranslationConstraint*> filter(const Build_context& context);
    static Translation make_index(const bh::TranslationConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Translation& record, const Relax_index& index);
    static std::vector<sk::Translation_constraint> make_local_solver_constraints(
        const std::vector<Translation>& records, const std::vector<int>& selection, const Relax_index_storage& storage,
        const Local_maps& maps);
};

struct Rotation_limits : Frame_pair_constraint {
    Value_ref<Eigen::Vector3f> min_angles;
    Value_ref<Eigen::Vector3f> max_angles;
    Value_ref<math::Rotation> rotation_offset;
    Value_ref<math::Rotation> child_rotation_offset;

    static std::vector<const bh::RotationLimitsConstraint*> filter(const Build_context& context);
    static Rotation_limits make_index(const bh::RotationLimitsConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Rotation_limits& record, const Relax_index& index);
    static std::vector<sk::Rotation_limits_constraint> make_local_solver_constraints(
        const std::vector<Rotation_limits>& records, const std::vector<int>& selection,
        const Relax_index_storage& storage, const Local_maps& maps);
};

struct Transformation : Frame_pair_constraint {
    Value_ref<int> parent_transform_type;
    Value_ref<bool> extrapolate;
    Value_ref<Eigen::Vector3f> source_range_min;
    Value_ref<Eigen::Vector3f> source_range_max;
    Value_ref<int> child_transform_type;
    Value_ref<int> x_source_axis;
    Value_ref<int> y_source_axis;
    Value_ref<int> z_source_axis;
    Value_ref<Eigen::Vector3f> target_range_min;
    Value_ref<Eigen::Vector3f> target_range_max;
    Value_ref<Eigen::Vector3f> translation_offset;
    Value_ref<math::Rotation> rotation_offset;

    static std::vector<const bh::TransformationConstraint*> filter(const Build_context& context);
    static Transformation make_index(const bh::TransformationConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Transformation& record, const Relax_index& index);
    static std::vector<sk::Transformation_constraint> make_local_solver_constraints(
        const std::vector<Transformation>& records, const std::vector<int>& selection,
        const Relax_index_storage& storage, const Local_maps& maps);
};

struct Stiff_chain {
    int chain = 0;

    static std::vector<const bh::StiffChain*> filter(const Build_context& context);
    static Stiff_chain make_index(const bh::StiffChain& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Stiff_chain& record, const Relax_index& index);
    static std::vector<sk::Stiff_chain> make_local_solver_constraints(const std::vector<Stiff_chain>& records,
                                                                      const std::vector<int>& selection,
                                                                      const Local_maps& maps);
};

struct Pole {
    int chain = 0;
    Value_ref<Eigen::Vector3f> direction;

    static std::vector<const bh::PoleConstraint*> filter(const Build_context& context);
    static Pole make_index(const bh::PoleConstraint& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Pole& record, const Relax_index& index);
    static std::vector<sk::Pole_constraint> make_local_solver_constraints(const std::vector<Pole>& records,
                                                                          const std::vector<int>& selection,
                                                                          const Relax_index_storage& storage,
                                                                          const Local_maps& maps);
};

struct Orthogonal_additional {
    int chain = 0;
    Value_ref<Eigen::Vector3f> direction;
    // One per frame of the chain.
    std::vector<Value_ref<float>> offsets;

    static std::vector<const bh::OrthogonalAdditionalConstraint*> filter(const Build_context& context,
                                                                         const std::vector<Classic_chain>& chains);
    static Orthogonal_additional make_index(const bh::OrthogonalAdditionalConstraint& behaviour,
                                            const Build_context& context);
    static Constraint_dependencies dependencies(const Orthogonal_additional& record, const Relax_index& index);
    static std::vector<sk::Orthogonal_additional_constraint> make_local_solver_constraints(
        const std::vector<Orthogonal_additional>& records, const std::vector<int>& selection,
        const Relax_index_storage& storage, const Local_maps& maps);
};

struct Twist_distribution {
    std::vector<int> frames;
    Value_ref<bool> smooth_inner;

    static std::vector<const bh::TwistDistribution*> filter(const Build_context& context);
    static Twist_distribution make_index(const bh::TwistDistribution& behaviour, const Build_context& context);
    static Constraint_dependencies dependencies(const Twist_distribution& record, const Relax_index& index);
    static std::vector<sk::Additional_twist> make_local_solver_constraints(
        const std::vector<Twist_distribution>& records, const std::vector<int>& selection,
        const Relax_index_storage& storage, const Local_maps& maps);
};

// A null id is active; an id missing from the settings is not; otherwise the setting's value.
bool is_active(const Setting_id& id, const Setting_container& settings, const Setting_value_fn& value);
bool is_frame_valid(const Behaviour_id& id, const Id_map& frames);
bool is_frame_or_world_valid(const Behaviour_id& id, const Id_map& frames);
bool is_space_frame_valid(const Behaviour_id& id, const Id_map& frames);
int frame_index(const Behaviour_id& id, const Id_map& frames);

void add_frame_dependencies(const Relax_index& index, int frame, Constraint_dependencies& dependencies);
void add_chain_dependencies(const Relax_index& index, int chain, Constraint_dependencies& dependencies);

}  // namespace indexed_constraint
}  // namespace domain::scene::interpolation
