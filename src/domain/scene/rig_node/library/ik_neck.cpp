#include <span>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/ik_neck_impl.h"
#include "domain/scene/rig_node/library/registration.h"
#include "logger/scoped_logger.h"

namespace domain::scene::rig_node::library {

using Eigen::Quaternionf;
using Eigen::Vector3f;

struct IKNeck {
    struct Input {
        BOOST_HANA_DEFINE_STRUCT(Input, (input_t<int>, Axis), (input_t<bool>, NegateAxis), (input_t<bool>, UseOffsets),
                                 (input_t<Vector3f>, NeckP), (input_t<Quaternionf>, NeckQ),
                                 (input_t<Quaternionf>, NeckRotOffset), (input_t<Vector3f>, HeadP),
                                 (input_t<Quaternionf>, HeadQ), (input_t<Vector3f>, OffsetP),
                                 (std::span<input_t<Vector3f>>, PosOffsets),
                                 (std::span<input_t<Quaternionf>>, RotOffsets), (std::span<input_t<float>>, Params));
    };
    struct Output {
        BOOST_HANA_DEFINE_STRUCT(Output, (output_t<Vector3f>, NeckP), (output_t<Quaternionf>, NeckQ),
                                 (std::span<output_t<Vector3f>>, P), (std::span<output_t<Quaternionf>>, Q),
                                 (output_t<Vector3f>, HeadP), (output_t<Quaternionf>, HeadQ));
    };

    // The five arrays belong joint by joint; nothing keeps their lengths in step when one is
    // resized.
    static bool lengthsAgree(const Input& input, const Output& output) {
        const std::size_t n = output.P.size();
        return input.PosOffsets.size() == n && input.RotOffsets.size() == n && input.Params.size() == n &&
               output.Q.size() == n;
    }

    void operator()(const Input& input, const Output& output, const at& values) const {
        // Unequal lengths: nothing is read past an array and nothing is written; compiling the
        // update warned about it.
        if (!lengthsAgree(input, output)) return;
        const detail::ArrayReader<Vector3f> posOffsets{input.PosOffsets, &values};
        const detail::ArrayReader<Quaternionf> rotOffsets{input.RotOffsets, &values};
        const detail::ParamsReader params{{input.Params, &values}};
        Vector3f neckP, headP;
        Quaternionf neckQ, headQ;
        detail::ik_neck_impl(values(input.Axis), values(input.NegateAxis), values(input.UseOffsets),
                             values(input.NeckP), values(input.NeckQ), values(input.NeckRotOffset), values(input.HeadP),
                             values(input.HeadQ), values(input.OffsetP), posOffsets, rotOffsets, params, neckP, neckQ,
                             headP, headQ, detail::ArrayWriter<Vector3f>{output.P, &values},
                             detail::ArrayWriter<Quaternionf>{output.Q, &values});
        values(output.NeckP) = neckP;
        values(output.NeckQ) = neckQ;
        values(output.HeadP) = headP;
        values(output.HeadQ) = headQ;
    }
};

namespace {

// The framework's binding, then one warning when the arrays disagree in length.
Rig_fn generateIkNeck(const model::Topology& topology, const tree<Leaf>& inputs, const tree<Leaf>& outputs,
                      Arena& arena) {
    const Rig_fn fn = make_generator<IKNeck, "IKNeck">()(topology, inputs, outputs, arena);
    const auto& state = *static_cast<const Node_state<IKNeck>*>(fn.state);
    if (!IKNeck::lengthsAgree(state.input, state.output)) {
        VK_LOG(Warning) << "IKNeck: the arrays Params, PosOffsets, RotOffsets, P and Q have lengths "
                        << state.input.Params.size() << ", " << state.input.PosOffsets.size() << ", "
                        << state.input.RotOffsets.size() << ", " << state.output.P.size() << " and "
                        << state.output.Q.size() << "; the node writes nothing until they are equal";
    }
    return fn;
}

}  // namespace

void init_rig_nodes_ik_neck(Registry& map) {
    map.emplace("IKNeck", Factory::Entry{make_description_tree<IKNeck::Input>(),
                                         make_description_tree<IKNeck::Output>(), &generateIkNeck});
}

}  // namespace domain::scene::rig_node::library
