#pragma once

#include "domain/scene/update_editor/update_editor.h"

namespace domain::scene::session {
class Session;
}

namespace domain::update_editor {

// A provider over an edit session: every part is taken, so undo restores it.
class UpdateEditorSceneProvider : public UpdateEditorBaseProvider {
public:
    explicit UpdateEditorSceneProvider(scene::session::Session& session) : session_(session) {}

    scene::model::Topology& topology() override;
    scene::model::Animation_frames& animation() override;
    scene::model::Data_value_storage& statics() override;
    scene::model::SettingsBuffer& settings() override;
    const scene::model::Temporary& temporary() override;
    scene::layers::Layers* layers() override;
    const scene::layers::Selector* layersSelector() override;
    scene::model::descriptions::Storage& descriptionStorage() override;

private:
    scene::session::Session& session_;
};

}  // namespace domain::update_editor
