#include <cmath>
#include <span>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/geometry/projections.h"
#include "common/math/geometry/vector_operations.h"
#include "common/math/rotation_utils.h"
#include "common/math/vector_utils.h"
#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/limb_utils/limb_joint_direction_math.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

using Eigen::Vector3f;
namespace limb = domain::component::limb_joint_direction_math;

namespace {

Vector3f unit(const Vector3f& v) {
    return v.normalized();
}

// The rest pose, connection joint and additional point repeated in the second triple.
template <class Input>
limb::LimbPositions localPositions(const Input& input, const at& values) {
    const Vector3f connection = values(input.connectionLocal);
    const Vector3f additional = values(input.additionalLocal);
    return {values(input.outerLocalFirst),  connection, additional,
            values(input.outerLocalSecond), connection, additional};
}

template <class Input>
limb::LimbPositions globalPositions(const Input& input, const at& values) {
    const Vector3f connection = values(input.connectionGlobal);
    const Vector3f additional = values(input.additionalGlobal);
    return {values(input.outerGlobalFirst),  connection, additional,
            values(input.outerGlobalSecond), connection, additional};
}

}  // namespace

struct NodeControllersByDirection {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, outerGlobalFirst), (input_t<Vector3f>, outerGlobalSecond),
                                 (input_t<Vector3f>, outerLocalFirst), (input_t<Vector3f>, connectionLocal),
                                 (input_t<Vector3f>, additionalLocal), (input_t<Vector3f>, outerLocalSecond),
                                 (input_t<Vector3f>, direction), (input_t<bool>, isRightHandSided));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, main), (output_t<Vector3f>, additional));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const limb::DataForPositions data{unit(values(input.direction)), values(input.isRightHandSided),
                                          values(input.outerGlobalFirst), values(input.outerGlobalSecond)};
        const limb::ConstantInfo info = limb::calculateConstantInfo(localPositions(input, values));
        const limb::JointPositions r = limb::calculatePositions(data, info);
        values(output.main) = r.main;
        values(output.additional) = r.additional;
    }
};

struct DirectionOffset {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, outerGlobalFirst), (input_t<Vector3f>, outerGlobalSecond),
                                 (input_t<Vector3f>, connectionGlobal), (input_t<Vector3f>, additionalGlobal),
                                 (input_t<Vector3f>, outerLocalFirst), (input_t<Vector3f>, connectionLocal),
                                 (input_t<Vector3f>, additionalLocal), (input_t<Vector3f>, outerLocalSecond),
                                 (input_t<Vector3f>, direction), (input_t<bool>, isRightHandSided));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<float>, offset));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const bool right = values(input.isRightHandSided);
        const Vector3f d =
            limb::directionByLimbData(localPositions(input, values), globalPositions(input, values), right);
        const Eigen::AngleAxisf turn(math::getFromTwoVectors(d, values(input.direction)));
        const float t = (values(input.connectionGlobal) - values(input.additionalGlobal)).dot(turn.axis());
        const float g = right ? (t > 0.f ? -1.f : 1.f) : (t > 0.f ? 1.f : -1.f);
        values(output.offset) = turn.angle() * g;
    }
};

struct FromDirectionControllerGlobalPosition {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, outerGlobalFirst), (input_t<Vector3f>, outerGlobalSecond),
                                 (input_t<Vector3f>, outerLocalFirst), (input_t<Vector3f>, connectionLocal),
                                 (input_t<Vector3f>, additionalLocal), (input_t<Vector3f>, outerLocalSecond),
                                 (input_t<Vector3f>, globalPosition), (input_t<float>, length),
                                 (input_t<bool>, isRightHandSided));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, main), (output_t<Vector3f>, additional),
                                 (output_t<Vector3f>, direction));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f first = values(input.outerGlobalFirst);
        const Vector3f second = values(input.outerGlobalSecond);
        const Vector3f controller = values(input.globalPosition);
        const float length = values(input.length);
        const Vector3f a = unit(first - second);
        limb::DataForPositions data{math::calculatePerpendicularVectorSafe(a), values(input.isRightHandSided), first,
                                    second};
        const limb::ConstantInfo info = limb::calculateConstantInfo(localPositions(input, values));
        // A first pass finds the centre of the circle of possible joints; the controller is
        // seen from there.
        const limb::JointPositions r1 = limb::calculatePositions(data, info);
        const Vector3f foot = math::projectPointOnLine(a, first, r1.main);
        data.direction = unit(controller - foot);
        const limb::JointPositions r2 = limb::calculatePositions(data, info);
        values(output.main) = r2.main;
        values(output.additional) = r2.additional;
        values(output.direction) = unit(controller - r2.main) * length;
    }
};

struct DirectrionByOffsetAndNodeControllers {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<Vector3f>, outerGlobalFirst), (input_t<Vector3f>, outerGlobalSecond),
                                 (input_t<Vector3f>, connectionGlobal), (input_t<Vector3f>, additionalGlobal),
                                 (input_t<Vector3f>, outerLocalFirst), (input_t<Vector3f>, connectionLocal),
                                 (input_t<Vector3f>, additionalLocal), (input_t<Vector3f>, outerLocalSecond),
                                 (input_t<float>, offset), (input_t<float>, length), (input_t<bool>, isRightHandSided));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, direction));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const Vector3f d = limb::directionByLimbData(localPositions(input, values), globalPositions(input, values),
                                                     values(input.isRightHandSided));
        const Vector3f a = unit(values(input.outerGlobalFirst) - values(input.outerGlobalSecond));
        const Vector3f v = d * values(input.length);
        const float half = values(input.offset) / 2.f;
        // The quaternion (c, w) is used unnormalised, as the rotation formula below reads it.
        const float w = std::cos(half);
        const Vector3f c = std::sin(half) * d.cross(a);
        const Vector3f t = 2.f * c.cross(v);
        values(output.direction) = v + w * t + c.cross(t);
    }
};

struct ChainDirectionByPoints {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (std::span<input_t<Vector3f>>, points),
                                 (std::span<input_t<Vector3f>>, additionalPoints),
                                 (std::span<input_t<float>>, additionalOffsets),
                                 (std::span<input_t<bool>>, bentTowardsController));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, bendDirection));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        const std::size_t n = input.additionalPoints.size();
        if (n < 1 || input.points.size() != n + 1 || input.additionalOffsets.size() != n ||
            input.bentTowardsController.size() != n - 1) {
            values(output.bendDirection) = Vector3f::Zero();
            return;
        }
        const Vector3f start = values(input.points[0]);
        const Vector3f end = values(input.points[n]);
        Vector3f h = end - start;
        const float chord = h.norm();
        if (chord < 1e-6f) h = values(input.points[1]) - start;
        const Vector3f a = unit(h);

        // The interior points vote for the side they bend to.
        const Vector3f middle = (start + end) / 2.f;
        Vector3f vote = Vector3f::Zero();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vector3f v = values(input.points[i + 1]) - middle;
            const Vector3f across = v - a * a.dot(v);
            vote += values(input.bentTowardsController[i]) ? across : Vector3f(-across);
        }
        if (vote.norm() > chord * 0.05f * static_cast<float>(n - 1)) {
            values(output.bendDirection) = unit(vote);
            return;
        }
        // Too straight to vote: the additional points, turned back by their offsets, decide.
        Vector3f total = Vector3f::Zero();
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3f from = values(input.points[i]);
            const Vector3f d = unit(values(input.points[i + 1]) - from);
            const Vector3f p = common::projectVectorOnBasicPlane(d, values(input.additionalPoints[i]) - from);
            const float theta = -values(input.additionalOffsets[i]);
            const float cosine = std::cos(theta);
            const Vector3f r = p * cosine + d.cross(p) * std::sin(theta) + d * d.dot(p) * (1.f - cosine);
            Vector3f e = unit(a.cross(d.cross(r)));
            if (r.dot(e) < 0.f) e = -e;
            total += e;
        }
        values(output.bendDirection) = unit(total.cross(a));
    }
};

void init_rig_nodes_limb_direction_controller(Registry& map) {
    register_node<NodeControllersByDirection, "NodeControllersByDirection">(map);
    register_node<DirectionOffset, "DirectionOffset">(map);
    register_node<FromDirectionControllerGlobalPosition, "FromDirectionControllerGlobalPosition">(map);
    register_node<DirectrionByOffsetAndNodeControllers, "DirectrionByOffsetAndNodeControllers">(map);
    register_node<ChainDirectionByPoints, "ChainDirectionByPoints">(map);
}

}  // namespace domain::scene::rig_node::library
