#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/layers.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/model/update_description.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/setting_node/generate_setting_fn.h"

namespace update_test {

using namespace domain::scene;
using domain::scene::rig_node::Leaf;
using domain::scene::rig_node::tree;
using DataId = common::GenericId<model::Data>;
using SettingId = common::GenericId<model::Setting>;
using EdgeId = domain::hierarchy_update::HyperedgeId;

// The order in which the test rig functions ran, by the rank of the data each writes.
inline thread_local std::vector<int> g_ran;

// "sum": its output is the sum of its float inputs plus one.
struct Sum {
    int count = 0;
    std::array<model::Data::Mode, 4> modes{};
    std::array<int, 4> ranks{};
    model::Data::Mode out_mode = model::Data::Mode::Animation;
    int out_rank = 0;

    static void invoke(void* state, const model::Data_value_source& source, const model::Data_value_sink& sink,
                       const rig_node::Rig_context&) {
        const auto& self = *static_cast<const Sum*>(state);
        float total = 1.f;
        for (int i = 0; i < self.count; ++i) {
            total += model::values<float>(source.at(self.modes[i]))[static_cast<std::size_t>(self.ranks[i])];
        }
        model::values<float>(sink.at(self.out_mode))[static_cast<std::size_t>(self.out_rank)] = total;
        g_ran.push_back(self.out_rank);
    }
};

// Kept out of the program's registry: the tests hand their own table to generation.
inline rig_node::Factory::Map testRigNodes() {
    rig_node::Factory::Map factory;
    factory.emplace(
        "sum", rig_node::Factory::Entry{
                   {},
                   {},
                   [](const model::Topology& topology, const tree<Leaf>& input, const tree<Leaf>& output,
                      rig_node::Arena& allocator) {
                       auto* sum = static_cast<Sum*>(allocator.resource()->allocate(sizeof(Sum), alignof(Sum)));
                       new (sum) Sum{};
                       for (const auto& leaf : rig_node::flatten(input)) {
                           const auto& data = model::access::data::get(leaf.id, topology);
                           sum->modes[static_cast<std::size_t>(sum->count)] = data.mode;
                           sum->ranks[static_cast<std::size_t>(sum->count++)] =
                               static_cast<int>(model::access::type_rank::get(leaf.id, topology));
                       }
                       const auto outputs = rig_node::flatten(output);
                       if (!outputs.empty()) {
                           sum->out_mode = model::access::data::get(outputs[0].id, topology).mode;
                           sum->out_rank = static_cast<int>(model::access::type_rank::get(outputs[0].id, topology));
                       }
                       return rig_node::Rig_fn{sum, &Sum::invoke};
                   }});
    return factory;
}

// "not": one boolean argument, one output holding its negation.
struct Not {
    bool operator()(bool in) const { return !in; }
};

inline domain::setting_node::Factory::Map testSettingNodes() {
    domain::setting_node::Factory::Map factory;
    factory.emplace("not", domain::setting_node::Factory::Entry{{}, domain::setting_node::generate_setting_fn(Not{})});
    return factory;
}

inline tree<Leaf> ports(const std::vector<DataId>& ids) {
    std::vector<tree<Leaf>> children;
    for (const auto& id : ids) children.push_back({"p", Leaf{id}});
    return {"ports", children};
}

// One object "A" with Animation data a0..a3, a Static s, a Temporary t, a static setting
// and an animated setting, on one layer keyed at 0 and 10.
class UpdateFixture {
public:
    UpdateFixture() {
        object = common::GenericId<model::ModelObject>(Guid::generateGuid());
        topology.objects().insert({object, "A", "Joint"});
        for (int i = 0; i < 4; ++i) a.push_back(addData("a" + std::to_string(i), model::Data::Mode::Animation));
        s = addData("s", model::Data::Mode::Static);
        t = addData("t", model::Data::Mode::Temporary);
        staticSetting = addSetting("static", model::Setting::Mode::Static);
        dynamicSetting = addSetting("dynamic", model::Setting::Mode::Animation);
        description.object_id = object;

        layers::Layer layer;
        layer.header.id = Guid::generateGuid();
        layer.obj_ids.insert(object);
        auto& first = layer.sections[0];
        first.key.settingsValues[0] = {std::byte{1}};
        first.interval.settingsValues[0] = {std::byte{1}};
        auto& second = layer.sections[10];
        second.key.settingsValues[0] = {std::byte{1}};
        second.interval.settingsValues[0] = {std::byte{0}};
        layers.layers.insert(layer);

        statics = model::statics_prototype(topology);
        frame = model::animation_frame_prototype(topology);
        temporary = model::temporary_frame_prototype(topology);
        staticValues = {std::byte{1}};
    }

    DataId addData(const std::string& name, model::Data::Mode mode) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = object;
        data.name = name;
        data.mode = mode;
        data.type = 2;  // float
        topology.data().insert(data);
        return data.id;
    }
    SettingId addSetting(const std::string& name, model::Setting::Mode mode) {
        model::Setting setting;
        setting.id = SettingId(Guid::generateGuid());
        setting.name = name;
        setting.objectId = object;
        setting.mode = mode;
        topology.settings().insert(setting);
        return setting.id;
    }

    EdgeId edge(const std::vector<DataId>& in, const std::vector<DataId>& out, const std::string& type = "sum") {
        const EdgeId id(Guid::generateGuid());
        description.hypergraph_edges.push_back({id, type, ports(in), ports(out), "f"});
        return id;
    }
    void settingEdge(domain::setting_node::Setting_argument argument, const std::vector<SettingId>& outputs) {
        description.setting_edges.push_back({"not", {std::move(argument)}, outputs, {}});
    }
    void leaf(const SettingId& setting, const std::vector<EdgeId>& edges) {
        description.setting_leaves.push_back({setting, edges});
    }

    interpolation::Update generate() {
        model::Update_descriptions descriptions;
        descriptions.get<domain::index::Sequence>().push_back(description);
        return interpolation::generate_update(topology, descriptions, {}, rigNodes, settingNodes);
    }

    float value(const DataId& id) const {
        return model::values<float>(frame)[model::access::type_rank::get(id, topology)];
    }
    void setValue(const DataId& id, float v) {
        model::values<float>(frame)[model::access::type_rank::get(id, topology)] = v;
    }

    std::vector<int> select(const interpolation::Update& update, int at) {
        std::vector<std::byte> temp;
        return update.select_rig(at, topology, layers, staticValues, temp, {}, false, false, false);
    }

    model::Topology topology;
    common::GenericId<model::ModelObject> object;
    std::vector<DataId> a;
    DataId s, t;
    SettingId staticSetting, dynamicSetting;
    model::Update_description description;
    layers::Layers layers;
    model::Data_value_storage statics, frame, temporary;
    std::vector<std::byte> staticValues;
    rig_node::Factory::Map rigNodes = testRigNodes();
    domain::setting_node::Factory::Map settingNodes = testSettingNodes();
};

}  // namespace update_test
