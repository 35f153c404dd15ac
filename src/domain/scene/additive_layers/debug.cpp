#include "domain/scene/additive_layers/debug.h"

#include <sstream>
#include <variant>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/typed.h"
#include "domain/scene/model/base_editor_viewers/data_viewer_base_impl.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/session.h"

namespace domain::scene::additive_layers {

namespace {

char letterOf(GeneralInterpolatorType type) {
    switch (type) {
        case GeneralInterpolatorType::BEZIER:
            return 'b';
        case GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER:
            return 'v';
        case GeneralInterpolatorType::LINEAR:
            return 'l';
        case GeneralInterpolatorType::STEP:
            return 's';
        case GeneralInterpolatorType::FIXED:
            return 'f';
        case GeneralInterpolatorType::NONE:
            return 'n';
        case GeneralInterpolatorType::CLAMPED_BEZIER:
            return 'a';
        case GeneralInterpolatorType::AI:
            return 'i';
    }
    return '?';
}

// Stacked layer 0..2 of a source, or -2 for the base layer, -3 for none.
int stackedIndexOf(Debug::Source source) {
    switch (source) {
        case Debug::Source::BaseLayer:
            return -2;
        case Debug::Source::StackedLayer_0:
        case Debug::Source::StackedLayer_1:
        case Debug::Source::StackedLayer_2:
            return static_cast<int>(source) - static_cast<int>(Debug::Source::StackedLayer_0);
        default:
            return -3;
    }
}

void writeAnimation(std::ostringstream& out, const std::string& title, const model::Animation_frames& animation,
                    const common::GenericId<model::Data>& data, const model::Topology& topology) {
    out << title << ":\n";
    for (std::size_t i = 0; i < animation.size(); ++i) {
        const auto value = std::get<Eigen::Vector3f>(model::access::data_value::get(data, topology, animation[i]));
        out << " [" << i << "]: " << value.x() << ", " << value.y() << ", " << value.z() << "\n";
    }
}

}  // namespace

// The command leaves the layer's interpolator in step with its tree: the session after it
// records that state for its undo, and a stale interpolator does not fit the frames.
void Debug::reload(Layer& layer, Source source) const {
    manager_.callInterpolator(layer, source == Source::BaseLayer, Manager::CallInterpolator::Reload);
}

Debug::Debug(Scene& scene) : manager_(scene.getAdditiveLayersManagerNonConst()) {}

const Layer& Debug::getLayer(Source source) const {
    const int index = stackedIndexOf(source);
    if (index == -3) throw common::ZvkException("Debug::getLayer: wrong call");
    return index == -2 ? manager_.getBaseLayer() : manager_.getStackedLayer(index);
}

Layer& Debug::getLayerNonConst(Source source) {
    const int index = stackedIndexOf(source);
    if (index == -3) throw common::ZvkException("Debug::getLayerNonConst: wrong call");
    return index == -2 ? manager_.getBaseLayerNonConst() : manager_.getStackedLayerNonConst(index);
}

const layers::Layers& Debug::getTracks(Source source) const {
    if (source == Source::CurrentLayer) return manager_.getScene().get_layers();
    if (stackedIndexOf(source) == -3) throw common::ZvkException("Debug::getTracks: wrong call");
    return getLayer(source).layers;
}

std::string Debug::strTrack(const layers::Layer& track) {
    std::string text;
    for (const auto& [frame, section] : track.sections) {
        if (!text.empty()) text += ',';
        text += fmt::format("{}{}", frame, letterOf(section.interval.interpolation));
    }
    return text;
}

std::string Debug::strMergedTrack(const layers::Layers& tree) const {
    const layers::Viewer viewer(tree);
    return strTrack(viewer.mergedLayer(manager_.getScene().getTopology(), viewer.allLayerIds(), false));
}

std::string Debug::strMergedTrack(Source source) const {
    return strMergedTrack(getTracks(source));
}

std::string Debug::strTracks(Source source) const {
    const auto& tree = getTracks(source);
    const layers::Viewer viewer(tree);
    std::string text;
    viewer.forAllOrderedItems([&](const Guid& id) {
        const auto found = tree.layers.layerById.find(id);
        if (found != tree.layers.layerById.end()) {
            text += found->second.header.name + ": " + strTrack(found->second) + "; ";
        }
        return true;
    });
    return text;
}

void Debug::forEachLayer(const std::function<void(const Layer&, const std::string&)>& fn) const {
    fn(manager_.getBaseLayer(), "base layer");
    for (int i = 0; i < manager_.getStackedLayersCount(); ++i) {
        fn(manager_.getStackedLayer(i), fmt::format("stacked layer [{}]", i));
    }
}

std::string Debug::getLayersInfo() const {
    std::string text;
    if (manager_.isSimpleMode()) {
        text += "simple mode!\n";
    } else {
        forEachLayer([&](const Layer& layer, const std::string& title) {
            text += title + ": " + strMergedTrack(layer.layers) + "\n";
        });
    }
    return text + "----\n";
}

std::string Debug::getDataInfo(const std::string& name, bool preset) const {
    const auto& scene = manager_.getScene();
    const auto& topology = scene.getTopology();
    const auto& selected = scene.getSelector().getIds();
    if (selected.size() != 1) throw common::ZvkException("must be selected exactly 1 object");
    const auto& object = std::get<common::GenericId<model::ModelObject>>(*selected.begin());
    common::GenericId<model::Data> data;
    if (preset) {
        if (name != "global_pos") throw common::ZvkException(fmt::format("unknown preset data name: {}", name));
        data = model::access::behaviour::get<model::behaviour::Transform>(object, topology).global_position;
    } else {
        data = model::DataViewerBaseImpl::getDataId(topology, object, name);
    }
    if (data.isNull()) throw common::ZvkException(fmt::format("data '{}' not found in selected object", name));
    std::ostringstream out;
    writeAnimation(out, "result animation", manager_.getResultAnimation(), data, topology);
    forEachLayer([&](const Layer& layer, const std::string& title) {
        writeAnimation(out, title, *layer.animation, data, topology);
    });
    out << "----\n";
    return out.str();
}

// The tree edit is one command of the Manager; the session that recalculates the scene follows
// it. Run inside the command's action, the session's record would come first on the undo stack
// and hold the edited tree as what it started from: undoing both brought the edit back.
void Debug::switchKey(std::uint64_t frame, Source source) {
    manager_.doWithCommand(
        [this, frame, source] {
            Layer& layer = getLayerNonConst(source);
            const layers::Viewer viewer(layer.layers);
            layers::Editor editor(layer.layers);
            editor.addOrRemoveKeys(layers::index::IndicesContainer(viewer.allLayerIds(), frame, frame));
            editor.normalizeSections(manager_.getScene().getTopology());
            layers::special::fit_animation_size_by_layers(layer.layers, *layer.animation);
            reload(layer, source);
        },
        true, false);
    manager_.getSceneNonConst().inSession("switchKey", [](session::Session& s) { s.takeLayers(true); });
}

// One command as switchKey, so that the tree edit is undone with it.
void Debug::setInterpolation(GeneralInterpolatorType type, std::uint64_t frame, Source source) {
    manager_.doWithCommand(
        [this, type, frame, source] {
            Layer& layer = getLayerNonConst(source);
            layers::Editor editor(layer.layers);
            for (const Guid& id : layers::Viewer(layer.layers).allLayerIds()) {
                editor.changeActualSection(
                    frame, id, [type](layers::layer::Section* section) { section->interval.interpolation = type; });
            }
            reload(layer, source);
        },
        true, false);
    manager_.getSceneNonConst().inSession("setInterpolation", [](session::Session& s) { s.takeLayers(true); });
}

}  // namespace domain::scene::additive_layers
