#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "domain/scene/layers/layers.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/descriptions/storage.h"
#include "domain/scene/model/setting_value.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/attribute_factory/attribute_factory.h"
#include "domain/scene/update_editor/constant_nodes.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/object_nodes/object.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_nodes/regular_data.h"
#include "domain/scene/update_editor/update_nodes/regular_function.h"
#include "domain/scene/update_editor/update_nodes/setting_data.h"
#include "domain/scene/update_editor/update_nodes/setting_function.h"
#include "domain/scene/update_editor/update_nodes/update_group.h"

namespace update_editor_test {

using namespace domain::update_editor;
namespace hu = domain::hierarchy_update;
namespace model = domain::scene::model;
using common::Direction;
using model::Data;
using model::Setting;

// A bare model of ten animation frames with one object, Hero, edited through a model provider.
struct EditorModel {
    EditorModel() {
        frames.resize(10);
        provider = std::make_unique<UpdateEditorModelProvider>(topology, statics, frames, settings, descriptions,
                                                               temporary, nullptr, nullptr);
        editor = std::make_unique<UpdateEditor>(*provider);
        hero = editor->root()->createObject("Hero");
        rig = hero->rootGroup();
    }

    // What the message of a call is; empty when it does not throw.
    template <class F>
    static std::string messageOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    model::SettingsBuffer settings;
    model::descriptions::Storage descriptions;
    model::Temporary temporary{[](std::uint64_t, model::Data_value_storage&) {}, 1};
    std::unique_ptr<UpdateEditorModelProvider> provider;
    std::unique_ptr<UpdateEditor> editor;
    std::shared_ptr<Object> hero;
    std::shared_ptr<UpdateGroup> rig;
};

struct EditorWorld : testing::Test, EditorModel {};

}  // namespace update_editor_test
