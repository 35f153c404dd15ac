#include <Eigen/Core>
#include <Eigen/Geometry>

#include "common/math/geometry/triangle.h"
#include "common/math/geometry/vector_operations.h"
#include "common/math/orthogonal_transform.h"
#include "common/math/rotation.h"
#include "domain/scene/rig_node/library/group_operations.h"
#include "domain/scene/rig_node/library/matrices.h"
#include "domain/scene/rig_node/library/operations.h"
#include "domain/scene/rig_node/library/registration.h"

namespace domain::scene::rig_node::library {

// A position with Euler angles, written from a transform's quaternion.
struct OrthogonalTransformOutput {
    BOOST_HANA_DEFINE_STRUCT(OrthogonalTransformOutput, (output_t<Eigen::Vector3f>, position),
                             (output_t<math::Rotation>, rotation));

    // Position first, then the rotation; each member range-checked as it is written.
    void apply(const math::OrthogonalTransform& t, const at& values) const {
        values(position) = t.position;
        values(rotation) = math::Rotation(t.rotation);
    }
};

// A position with the quaternion as computed.
struct OrthogonalTransformOutputQuaternion {
    BOOST_HANA_DEFINE_STRUCT(OrthogonalTransformOutputQuaternion, (output_t<Eigen::Vector3f>, position),
                             (output_t<Eigen::Quaternionf>, quaternion));

    void apply(const math::OrthogonalTransform& t, const at& values) const {
        values(position) = t.position;
        values(quaternion) = t.rotation;
    }
};

// Three points spanning a frame.
struct TriangleInput {
    BOOST_HANA_DEFINE_STRUCT(TriangleInput, (input_t<Eigen::Vector3f>, first), (input_t<Eigen::Vector3f>, second),
                             (input_t<Eigen::Vector3f>, third));

    math::Triangle mathValue(const at& values) const {
        math::Triangle t;
        t.point1 = values(first);
        t.point2 = values(second);
        t.point3 = values(third);
        return t;
    }
};

namespace {

using Eigen::Quaternionf;
using Eigen::Vector3f;
using math::OrthogonalTransform;

using TransformFunction = OrthogonalTransform (*)(const OrthogonalTransform&, const OrthogonalTransform&);
using PointFunction = Vector3f (*)(const OrthogonalTransform&, const Vector3f&);

template <TransformFunction F, class In, class Out>
struct TransformsAction {
    using first_port = In;
    using second_port = In;
    using result_port = Out;
    OrthogonalTransform operator()(const OrthogonalTransform& first, const OrthogonalTransform& second) const {
        return F(first, second);
    }
};

template <TransformFunction F>
using TransformsTemplate = TransformsAction<F, OrthogonalTransformInput, OrthogonalTransformOutput>;
template <TransformFunction F>
using TransformsTemplateQuaternion =
    TransformsAction<F, OrthogonalTransformInputQuaternion, OrthogonalTransformOutputQuaternion>;

// The point is the first operand, the transform the second.
template <PointFunction F, class In>
struct PointAction {
    using first_port = input_t<Vector3f>;
    using second_port = In;
    using result_port = output_t<Vector3f>;
    Vector3f operator()(const Vector3f& point, const OrthogonalTransform& transform) const {
        return F(transform, point);
    }
};

template <PointFunction F>
using TransformPointTemplate = PointAction<F, OrthogonalTransformInput>;
template <PointFunction F>
using TransformPointTemplateQuaternion = PointAction<F, OrthogonalTransformInputQuaternion>;

template <class Out>
struct FromPositions {
    using in_port = TriangleInput;
    using result_port = Out;
    OrthogonalTransform operator()(const math::Triangle& in) const { return math::basicTransformFromTriangle(in); }
};

using TransformFromPositionsAction = FromPositions<OrthogonalTransformOutput>;
using TransformFromPositionsActionQuaternion = FromPositions<OrthogonalTransformOutputQuaternion>;

struct RotationFromPositionsAction {
    using in_port = TriangleInput;
    using result_port = output_t<math::Rotation>;
    math::Rotation operator()(const math::Triangle& in) const {
        return math::Rotation(math::basicTransformFromTriangle(in).rotation);
    }
};

struct RotationFromPositionsActionQuaternion {
    using in_port = TriangleInput;
    using result_port = output_t<Quaternionf>;
    Quaternionf operator()(const math::Triangle& in) const { return math::basicTransformFromTriangle(in).rotation; }
};

// Copies member by member, without converting the rotation.
struct CopyOrthogonalTransformAction {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (OrthogonalTransformInput, in));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (OrthogonalTransformOutput, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result.position) = Vector3f(values(input.in.position));
        values(output.result.rotation) = math::Rotation(values(input.in.rotation));
    }
};

struct CopyOrthogonalTransformActionQuaternion {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (OrthogonalTransformInputQuaternion, in));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (OrthogonalTransformOutputQuaternion, result));
    };
    void operator()(const Input& input, const Output& output, const at& values) const {
        values(output.result.position) = Vector3f(values(input.in.position));
        values(output.result.quaternion) = Quaternionf(values(input.in.quaternion));
    }
};

}  // namespace

void init_rig_nodes_transform(Registry& map) {
    register_node<BinaryGroupOperation<TransformsTemplate<&math::combineTransforms>>, "CombineTransforms">(map);
    register_node<BinaryGroupOperation<TransformsTemplate<&math::transformsDifference>>, "TransformsDifference">(map);
    register_node<BinaryGroupOperation<TransformsTemplate<&math::shiftTransform>>, "ShiftTransform">(map);
    register_node<BinaryGroupOperation<TransformsTemplate<&math::shiftFromTransforms>>, "ShiftFromTransforms">(map);
    register_node<BinaryGroupOperation<TransformPointTemplate<&math::inverseTransformPoint>>, "InverseTransformPoint">(
        map);
    register_node<BinaryGroupOperation<TransformPointTemplate<&math::transformPoint>>, "TransformPoint">(map);
    register_node<UnaryGroupOperation<TransformFromPositionsAction>, "TransformFromPositions">(map);
    register_node<UnaryGroupOperation<RotationFromPositionsAction>, "RotationFromPositions">(map);
    register_node<CopyOrthogonalTransformAction, "CopyOrthogonalTransform">(map);
    register_node<BinaryGroupOperation<TransformsTemplateQuaternion<&math::combineTransforms>>,
                  "CombineTransformsQuaternion">(map);
    register_node<BinaryGroupOperation<TransformsTemplateQuaternion<&math::transformsDifference>>,
                  "TransformsDifferenceQuaternion">(map);
    register_node<BinaryGroupOperation<TransformsTemplateQuaternion<&math::shiftTransform>>,
                  "ShiftTransformQuaternion">(map);
    register_node<BinaryGroupOperation<TransformsTemplateQuaternion<&math::shiftFromTransforms>>,
                  "ShiftFromTransformsQuaternion">(map);
    register_node<BinaryGroupOperation<TransformPointTemplateQuaternion<&math::inverseTransformPoint>>,
                  "InverseTransformPointQuaternion">(map);
    register_node<BinaryGroupOperation<TransformPointTemplateQuaternion<&math::transformPoint>>,
                  "TransformPointQuaternion">(map);
    register_node<UnaryGroupOperation<TransformFromPositionsActionQuaternion>, "TransformFromPositionsQuaternion">(map);
    register_node<UnaryGroupOperation<RotationFromPositionsActionQuaternion>, "RotationFromPositionsQuaternion">(map);
    register_node<CopyOrthogonalTransformActionQuaternion, "CopyOrthogonalTransformQuaternion">(map);
}

}  // namespace domain::scene::rig_node::library
