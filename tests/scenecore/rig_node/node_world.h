#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <boost/container/pmr/monotonic_buffer_resource.hpp>

#include "common/generic_id.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/data_value_views.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/rig_context.h"

namespace rig_node_test {

using namespace domain::scene;
using rig_node::Leaf;
using rig_node::tree;
using DataId = common::GenericId<model::Data>;
using Mode = model::Data::Mode;
using node_type = tree<Leaf>::node_type;

// A topology with one object whose data the nodes under test read and write, the storages
// of one frame, and an arena for the node states.
class NodeWorld {
public:
    NodeWorld() {
        object_ = common::GenericId<model::ModelObject>(Guid::generateGuid());
        topology.objects().insert({object_, "A", "Joint"});
    }

    DataId add(std::size_t type, Mode mode = Mode::Animation) {
        model::Data data;
        data.id = DataId(Guid::generateGuid());
        data.objectId = object_;
        data.name = "d" + std::to_string(count_++);
        data.mode = mode;
        data.type = type;
        topology.data().insert(data);
        return data.id;
    }
    // Shapes the storages after the last add.
    void shape() {
        statics = model::statics_prototype(topology);
        frame = model::animation_frame_prototype(topology);
    }
    std::uint64_t rank(const DataId& id) const { return model::access::type_rank::get(id, topology); }
    model::Data_value_storage& storage(Mode mode) { return mode == Mode::Static ? statics : frame; }
    Mode mode(const DataId& id) const { return model::access::data::get(id, topology).mode; }

    void set(const DataId& id, const model::DataValue& value) {
        std::visit([&](const auto& v) { model::values<std::decay_t<decltype(v)>>(storage(mode(id)))[rank(id)] = v; },
                   value);
    }
    template <class V>
    V get(const DataId& id) {
        return model::values<V>(storage(mode(id)))[rank(id)];
    }
    model::DataValue getValue(const DataId& id, std::size_t type) {
        return get_as(id, type, std::make_index_sequence<model::data_value_type_count>{});
    }

    model::Data_value_source source() const {
        return {model::Data_value_view(statics), model::Data_value_view(frame), {}};
    }
    model::Data_value_sink sink() { return {nullptr, &frame, nullptr}; }

    // An instance of a description: every array gets items elements; leaves take ids in
    // depth-first order.
    static tree<Leaf> instance(const tree<Leaf>& description, std::size_t items, std::deque<DataId>& ids) {
        return {description.name, instance(description.node, items, ids)};
    }
    static node_type instance(const node_type& node, std::size_t items, std::deque<DataId>& ids) {
        if (const auto* leaf = std::get_if<0>(&node)) {
            if (ids.empty()) throw std::logic_error("too few ids for the tree");
            Leaf bound{ids.front(), leaf->type};
            ids.pop_front();
            return bound;
        }
        if (const auto* list = std::get_if<1>(&node)) {
            std::vector<tree<Leaf>> children;
            for (const auto& child : *list) children.push_back(instance(child, items, ids));
            return children;
        }
        auto vec = std::get<2>(node);
        for (std::size_t i = 0; i < items; ++i) vec.items.push_back(instance(*vec.element, items, ids));
        return vec;
    }

    model::Topology topology;
    model::Data_value_storage statics, frame;
    boost::container::pmr::monotonic_buffer_resource resource;
    rig_node::Arena arena{&resource};
    rig_node::Rig_context context;

private:
    template <std::size_t... I>
    model::DataValue get_as(const DataId& id, std::size_t type, std::index_sequence<I...>) {
        model::DataValue out;
        ((type == I ? (out = get<model::data_value_type_t<I>>(id), 0) : 0), ...);
        return out;
    }

    common::GenericId<model::ModelObject> object_;
    int count_ = 0;
};

// The leaf types of a description in depth-first order, an array counted once per element.
inline void leaf_types(const node_type& node, std::vector<std::size_t>& out) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        out.push_back(leaf->type);
    } else if (const auto* list = std::get_if<1>(&node)) {
        for (const auto& child : *list) leaf_types(child.node, out);
    } else {
        leaf_types(*std::get<2>(node).element, out);
    }
}

inline bool has_array(const node_type& node) {
    if (std::holds_alternative<tree<Leaf>::vec_type>(node)) return true;
    if (const auto* list = std::get_if<1>(&node)) {
        for (const auto& child : *list) {
            if (has_array(child.node)) return true;
        }
    }
    return false;
}

// Runs registered node name once on Animation data holding inputs (in depth-first port
// order; for an array node, whole elements) and returns its one output.
inline model::DataValue run_node(const std::string& name, const std::vector<model::DataValue>& inputs) {
    const auto& entry = rig_node::Factory::instance().at(name);
    NodeWorld world;
    std::vector<std::size_t> in_types, out_types;
    leaf_types(entry.input_tree.node, in_types);
    leaf_types(entry.output_tree.node, out_types);
    const std::size_t items = has_array(entry.input_tree.node) ? inputs.size() / in_types.size() : 0;
    std::deque<DataId> in_ids, out_ids;
    for (std::size_t i = 0; i < inputs.size(); ++i) in_ids.push_back(world.add(inputs[i].index()));
    const DataId out = world.add(out_types.at(0));
    out_ids.push_back(out);
    world.shape();
    for (std::size_t i = 0; i < inputs.size(); ++i) world.set(in_ids[i], inputs[i]);
    auto ids = in_ids;
    const auto input = NodeWorld::instance(entry.input_tree, items, ids);
    const auto output = NodeWorld::instance(entry.output_tree, items, out_ids);
    const rig_node::Rig_fn fn = entry.generator(world.topology, input, output, world.arena);
    fn(world.source(), world.sink(), world.context);
    return world.getValue(out, out_types[0]);
}

// Runs registered node name once on Animation data holding inputs (one per input leaf, in
// depth-first port order; no arrays) and returns every output leaf in depth-first order.
inline std::vector<model::DataValue> run_node_outputs(const std::string& name,
                                                      const std::vector<model::DataValue>& inputs) {
    const auto& entry = rig_node::Factory::instance().at(name);
    NodeWorld world;
    std::vector<std::size_t> out_types;
    leaf_types(entry.output_tree.node, out_types);
    std::deque<DataId> in_ids, out_ids;
    for (const auto& input : inputs) in_ids.push_back(world.add(input.index()));
    for (std::size_t type : out_types) out_ids.push_back(world.add(type));
    world.shape();
    for (std::size_t i = 0; i < inputs.size(); ++i) world.set(in_ids[i], inputs[i]);
    auto ins = in_ids;
    auto outs = out_ids;
    const auto input = NodeWorld::instance(entry.input_tree, 0, ins);
    const auto output = NodeWorld::instance(entry.output_tree, 0, outs);
    if (!ins.empty()) throw std::logic_error("too many inputs for " + name);
    const rig_node::Rig_fn fn = entry.generator(world.topology, input, output, world.arena);
    fn(world.source(), world.sink(), world.context);
    std::vector<model::DataValue> results;
    for (std::size_t i = 0; i < out_ids.size(); ++i) results.push_back(world.getValue(out_ids[i], out_types[i]));
    return results;
}

}  // namespace rig_node_test
