#pragma once

#include <variant>

#include <boost/hana/type.hpp>

#include "domain/scene/layers/indices_container.h"

namespace domain {
class Selector;
}
namespace domain::scene::layers {
struct Layers;
class Selector;
}  // namespace domain::scene::layers

// The first stage of frame picking: a layer tree turned into candidate frames. Every filter
// reads the tree it was built on, never a copy.
namespace domain::scene::frames::filters {

using layers::index::FramesIndices;

// Frames from 0 to the tree's last key where some layer has a key or a non-STEP interval in
// effect; empty for a tree without layers.
class Valuable {
public:
    explicit Valuable(const layers::Layers& layers) : layers_(layers) {}
    FramesIndices operator()() const;

private:
    const layers::Layers& layers_;
};

// Every key frame of every layer.
class Keys {
public:
    explicit Keys(const layers::Layers& layers) : layers_(layers) {}
    FramesIndices operator()() const;

private:
    const layers::Layers& layers_;
};

// Every key frame of the layers the layer selection includes, locked ones too.
class KeysSelection {
public:
    explicit KeysSelection(const layers::Layers& layers) : layers_(layers) {}
    FramesIndices operator()(const layers::Selector& selection) const;

private:
    const layers::Layers& layers_;
};

// Every key frame of the layers holding the selected objects, as their processors name them.
class KeysObjects {
public:
    explicit KeysObjects(const layers::Layers& layers) : layers_(layers) {}
    FramesIndices operator()(const domain::Selector& selection) const;

private:
    const layers::Layers& layers_;
};

// Every frame from 0 to the tree's last key; empty for a tree without layers.
class All {
public:
    explicit All(const layers::Layers& layers) : layers_(layers) {}
    FramesIndices operator()() const;

private:
    const layers::Layers& layers_;
};

// The filter chosen at run time; the alternatives' order is part of the interface.
using Variant = std::variant<boost::hana::type<Valuable>, boost::hana::type<Keys>, boost::hana::type<KeysSelection>,
                             boost::hana::type<KeysObjects>, boost::hana::type<All>>;

}  // namespace domain::scene::frames::filters
