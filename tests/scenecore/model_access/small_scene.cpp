#include "small_scene.h"

#include <Eigen/Geometry>

namespace model_access_test {

namespace {
Temporary::Evaluate speedEvaluation(const Topology& topology, std::shared_ptr<std::atomic<int>> evaluations) {
    return [&topology, evaluations](std::uint64_t frame, Data_value_storage& storage) {
        ++*evaluations;
        reset_temporary_frame(topology, storage);
        values<float>(storage).at(0) = 2.0f * static_cast<float>(frame);
    };
}
}  // namespace

SmallScene::SmallScene() : temporary(speedEvaluation(topology, evaluations), 16) {
    auto data = dataEditor();
    tilt = data.addConstantData("tilt", Eigen::Quaternionf::Identity(), newId<DataId>()).id;
    for (std::uint64_t f = 0; f < frames.size(); ++f) {
        data.setDataValue(position, f, Eigen::Vector3f(static_cast<float>(f), 0, 0));
        data.setDataValue(weight, f, 10.0f * static_cast<float>(f));
    }

    on = addAnimationSetting(arm, "on", false);
    mode = addAnimationSetting(arm, "mode", std::int8_t{0});
    flag = addAnimationSetting(hand, "flag", false);
    auto& keyed = layer().sections;
    keyed.at(10).key.settingsValues.at(0) = {std::byte{1}, std::byte{7}};
    keyed.at(0).interval.settingsValues.at(0)[1] = std::byte{4};
}

}  // namespace model_access_test
