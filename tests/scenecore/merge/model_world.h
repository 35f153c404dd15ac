#pragma once

#include <string>

#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace merge_test {

namespace model = domain::scene::model;
namespace layers = domain::scene::layers;
namespace hu = domain::hierarchy_update;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<model::Data>;
using SettingId = common::GenericId<model::Setting>;

template <class Id>
Id fresh() {
    return Id(Guid::generateGuid());
}

// A bare model with everything merge_model reads: topology, values, settings and one layer
// (keys at the given frames) that every object joins.
struct ModelWorld {
    explicit ModelWorld(std::size_t frameCount, std::initializer_list<layers::Frame> keys = {0}) {
        frames.resize(frameCount);
        layersTree.root_id = Guid::generateGuid();
        layers::Folder root;
        root.header.id = layersTree.root_id;
        layerId = Guid::generateGuid();
        root.insertChild(layerId, std::nullopt);
        layersTree.folders.emplace(root.header.id, std::move(root));
        layers::Layer layer;
        layer.header.id = layerId;
        layer.header.parent = layersTree.root_id;
        for (const auto key : keys) layer.sections[key];
        layersTree.layers.insert(std::move(layer));
    }

    model::DataEditor data() { return {topology, statics, frames, settings, nullptr, &layersTree.layers}; }

    ObjectId addObject(const std::string& name) {
        const auto id = fresh<ObjectId>();
        topology.objects().insert({id, name, "Object"});
        auto& rig = topology.hierarchyUpdate();
        const auto group = fresh<hu::GroupId>();
        rig.newGroup(name, group);
        rig.objects.insert({id, group});
        rig.setNodeToGroup(rig.root_group_id, id);
        layersTree.layers.insertObjId(id, layerId);
        return id;
    }
    SettingId addAnimationSetting(const ObjectId& owner, const std::string& name, bool value) {
        model::Setting setting{fresh<SettingId>(), name, owner, 0, model::Setting::Mode::Animation};
        const auto& stored = *topology.settings().insert(setting).first;
        const model::Setting::Value initial = value;
        model::editors_subfunctions::addAnimationSettingToLayer(topology, stored, layersTree.layers.at(layerId),
                                                                &initial);
        return setting.id;
    }
    SettingId addStaticSetting(const ObjectId& owner, const std::string& name, std::int8_t value) {
        model::Setting setting{fresh<SettingId>(), name, owner, 1, model::Setting::Mode::Static};
        topology.settings().insert(setting);
        settings.push_back(static_cast<std::byte>(value));
        return setting.id;
    }

    model::Topology topology;
    model::Data_value_storage statics;
    model::Animation_frames frames;
    model::SettingsBuffer settings;
    layers::Layers layersTree;
    Guid layerId;
};

}  // namespace merge_test
