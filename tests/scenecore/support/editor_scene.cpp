#include "scenecore/support/editor_scene.h"

#include <string>

namespace scene_test {

EditorScene::EditorScene() {
    auto data = dataEditor();
    type = data.addData(arm, "type", Data::Mode::Static, std::string(), newId<DataId>()).id;
    unit = data.addConstantData("unit", 1.0f, newId<DataId>()).id;
    mode = addAnimationSetting(arm, "mode", std::int8_t{4});

    auto editor = behaviourEditor();
    editor.setBehaviourData(armBasic, "type_selectable", type);
    gauge = editor.addBehaviour(arm, "Probe", newId<BehaviourId>());
}

}  // namespace scene_test
