#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "domain/scene/layers/general_interpolator_type.h"

namespace domain::scene {
class Scene;
}
namespace domain::scene::layers {
class Layer;
struct Layers;
}  // namespace domain::scene::layers

namespace domain::scene::additive_layers {

class Manager;
struct Layer;

// A diagnostic view of a scene's additive layers: their keys and the per-frame values of one
// data as plain text, and direct key and interpolation edits in one additive layer. Errors are
// common::ZvkException unless noted.
class Debug {
public:
    // What an operation works on. MainAnimation and ResultAnimation are accepted by none.
    enum class Source : int {
        MainAnimation = 0,
        ResultAnimation = 1,
        // Tracks only: the current additive layer's tree.
        CurrentLayer = 2,
        BaseLayer = 3,
        StackedLayer_0 = 4,
        StackedLayer_1 = 5,
        StackedLayer_2 = 6,
    };

    explicit Debug(Scene& scene);

    // The base layer or stacked layer 0..2; "Debug::getLayer: wrong call" for anything else.
    const Layer& getLayer(Source source) const;
    // As getLayer; "Debug::getLayerNonConst: wrong call".
    Layer& getLayerNonConst(Source source);
    // The tree of getLayer, or of the current layer; "Debug::getTracks: wrong call".
    const layers::Layers& getTracks(Source source) const;

    // Each key's frame followed by the letter of its interval's interpolation, comma-separated:
    // "0l,12s".
    static std::string strTrack(const layers::Layer& track);
    // The keys of every track of a tree merged into one track, as strTrack.
    std::string strMergedTrack(const layers::Layers& tree) const;
    std::string strMergedTrack(Source source) const;
    // "name: keys; " for every track of the tree in display order.
    std::string strTracks(Source source) const;
    // fn(base layer, "base layer"), then fn(stacked layer i, "stacked layer [i]").
    void forEachLayer(const std::function<void(const Layer&, const std::string&)>& fn) const;

    // One line of merged keys per additive layer ("simple mode!" without stacked layers).
    std::string getLayersInfo() const;
    // The Vector3f values of one data of the one selected object, every frame of the result
    // and of each additive layer. With preset, the only name is "global_pos": the position
    // data of the object's Transform. std::bad_variant_access for a selected tool object or a
    // data of another type; the result's error in simple mode.
    std::string getDataInfo(const std::string& name, bool preset) const;

    // Toggles keys at frame on every track of the source's tree, as one command.
    void switchKey(std::uint64_t frame, Source source);
    // Sets the interpolation of the interval in effect at frame on every track of the source's
    // tree, as one command.
    void setInterpolation(GeneralInterpolatorType type, std::uint64_t frame, Source source);

private:
    void reload(Layer& layer, Source source) const;

    Manager& manager_;
};

}  // namespace domain::scene::additive_layers
