#include "domain/scene/update_editor/update_editor_scene_provider.h"

#include "domain/scene/scene.h"
#include "domain/scene/session/session.h"

namespace domain::update_editor {

namespace model = scene::model;

model::Topology& UpdateEditorSceneProvider::topology() {
    return session_.takeTopology();
}
model::Animation_frames& UpdateEditorSceneProvider::animation() {
    return session_.takeAnimation(true);
}
model::Data_value_storage& UpdateEditorSceneProvider::statics() {
    return session_.takeStatics();
}
model::SettingsBuffer& UpdateEditorSceneProvider::settings() {
    return session_.takeSettings();
}
const model::Temporary& UpdateEditorSceneProvider::temporary() {
    return session_.getScene().getTemporary();
}
scene::layers::Layers* UpdateEditorSceneProvider::layers() {
    return &session_.takeLayers(true);
}
const scene::layers::Selector* UpdateEditorSceneProvider::layersSelector() {
    return &session_.getScene().getLayersSelector();
}
model::descriptions::Storage& UpdateEditorSceneProvider::descriptionStorage() {
    return session_.takeDescriptionStorage();
}

}  // namespace domain::update_editor
