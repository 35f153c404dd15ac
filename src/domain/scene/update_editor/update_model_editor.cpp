#include "domain/scene/update_editor/update_model_editor.h"

#include "domain/scene/layers/layers.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/update_editor/update_editor.h"

namespace domain::update_editor {

namespace model = scene::model;

model::ModelViewer UpdateModelEditor::getViewer() {
    auto* layers = editor_.layers();
    return model::ModelViewer(editor_.topology(), editor_.statics(), editor_.animation(), editor_.temporary(),
                              editor_.settings(), &editor_.descriptionStorage(), layers ? &layers->layers : nullptr);
}

model::Topology& UpdateModelEditor::topologyRef() {
    return editor_.topology();
}
model::Data_value_storage& UpdateModelEditor::staticFrameRef() {
    return editor_.statics();
}
model::Animation_frames& UpdateModelEditor::animationFramesRef() {
    return editor_.animation();
}
model::SettingsBuffer& UpdateModelEditor::settingsBufferRef() {
    return editor_.settings();
}
model::descriptions::Storage* UpdateModelEditor::descriptionStoragePtr() {
    return &editor_.descriptionStorage();
}
scene::layers::Layers* UpdateModelEditor::layersPtr() {
    return editor_.layers();
}
model::ModelEditorBaseImpl::TopLayer UpdateModelEditor::topLayer() {
    const auto* selector = editor_.layersSelector();
    if (selector == nullptr) return {};
    return [selector]() { return selector->topLayerId(); };
}

}  // namespace domain::update_editor
