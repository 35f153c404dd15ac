#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "domain/scene/layers/layers.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/setting.h"
#include "domain/scene/model/topology.h"

namespace layers_test {

using namespace domain::scene::layers;
namespace model = domain::scene::model;
using ObjectId = common::GenericId<model::ModelObject>;
using DataId = common::GenericId<model::Data>;
using SettingId = common::GenericId<model::Setting>;
using BehaviourId = common::GenericId<model::Behaviour>;
using Bytes = std::vector<std::byte>;

inline Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

// A layer with default sections at the frames and a fresh id, in no tree.
Layer layerWithKeys(std::initializer_list<Frame> frames);

// A topology and a layer tree built by hand through the model containers and the layers
// classes: the root folder exists from the start, every other piece is added by the test.
struct World {
    World();

    model::Topology topology;
    Layers layers;

    ObjectId addObject(const std::string& name);
    // An Animation setting (signed 8-bit) of owner; the owner's layers are not touched.
    SettingId addAnimationSetting(const ObjectId& owner);
    DataId addData(const ObjectId& owner, model::Data::Mode mode, std::uint64_t type);
    BehaviourId addBehaviour(const ObjectId& owner, std::unique_ptr<model::Behaviour> behaviour);
    // A behaviour of class B set up by configure before it joins the topology.
    template <class B, class Configure>
    BehaviourId add(const ObjectId& owner, Configure&& configure) {
        auto made = std::make_unique<B>();
        configure(*made);
        return addBehaviour(owner, std::move(made));
    }
    template <class B>
    BehaviourId add(const ObjectId& owner) {
        return add<B>(owner, [](B&) {});
    }

    // A folder inside parent (appended); it stays empty until something is put in it.
    Guid addFolder(const Guid& parent, const std::string& name);
    // A layer inside parent (appended) with default sections at the frames.
    Guid addLayer(const Guid& parent, std::initializer_list<Frame> frames);
    Layer& layer(const Guid& id) { return layers.layers.at(id); }
    // The object's rank in the topology's object sequence.
    int rank(const ObjectId& object) const;
    ObjectRank rankFunction() const;
};

// A valid world: the root holds a folder with layer a (keys 0 and 10, a cycle 10..14 with
// left inactive 7) and, after the folder, layer b (key 0); objects x and y (two Animation
// settings each) are on a, z (no settings) is on b; a controller binds x and y. The
// sections are normalised.
struct ValidWorld : World {
    ValidWorld();
    Guid folder, a, b;
    ObjectId x, y, z;
    // The first Animation setting of x.
    SettingId xFirst;
    BehaviourId controller;
};

}  // namespace layers_test
