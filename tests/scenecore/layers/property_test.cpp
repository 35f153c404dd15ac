#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/offset.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/exception.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/layers/viewer.h"
#include "domain/scene/model/behaviours/interpolation_controller.h"
#include "scenecore/support/layers_world.h"

namespace {

using namespace layers_test;
using domain::GeneralInterpolatorType;
using domain::LayerFrame;

// Builds a random world through the layers classes, the way the editors would: folders never
// left empty, objects placed and moved with their controllers, keys with random fields,
// cycles created, reshaped and resized (refusals ignored), settings added late, and a key at
// every cycle's first active frame, as the key editor keeps it.
class RandomWorld {
public:
    explicit RandomWorld(unsigned seed) : rng_(seed) {}

    World world;

    void build() {
        folders_.push_back(world.layers.root_id);
        const int layerCount = uniform(1, 6);
        for (int i = 0; i < layerCount; ++i) {
            Guid parent = pick(folders_);
            if (coin(0.3)) {
                parent = world.addFolder(parent, "f");
                folders_.push_back(parent);
            }
            layerIds_.push_back(world.addLayer(parent, {}));
        }
        const int objectCount = uniform(0, 12);
        for (int i = 0; i < objectCount; ++i) addObject();
        const int controllers = uniform(0, 2);
        for (int i = 0; i < controllers; ++i) addController();
        for (const auto& id : layerIds_) addKeys(world.layer(id));
        const int steps = uniform(0, 40);
        for (int i = 0; i < steps; ++i) step();
        for (const auto& id : layerIds_) keyEveryCycleStart(world.layer(id));
    }

private:
    int uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool coin(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(uniform(0, static_cast<int>(from.size()) - 1))];
    }
    Frame frame() { return static_cast<Frame>(uniform(0, 60)); }

    void addObject() {
        const ObjectId object = world.addObject("o");
        const int settings = uniform(0, 3);
        for (int s = 0; s < settings; ++s) world.addAnimationSetting(object);
        world.layers.layers.insertObjId(object, pick(layerIds_));
        objects_.push_back(object);
    }

    void addController() {
        const Guid layerId = pick(layerIds_);
        std::vector<ObjectId> members;
        for (const auto& object : world.layer(layerId).obj_ids) {
            if (!controlled_.contains(object) && coin(0.6)) members.push_back(object);
        }
        if (members.empty()) return;
        controlled_.insert(members.begin(), members.end());
        world.add<model::behaviour::InterpolationController>(
            members.front(), [&](model::behaviour::InterpolationController& c) { c.object_ids = members; });
    }

    void addKeys(Layer& layer) {
        const int keys = uniform(0, 8);
        for (int k = 0; k < keys; ++k) {
            auto& section = layer.sections[frame()];
            static const GeneralInterpolatorType types[] = {
                GeneralInterpolatorType::BEZIER, GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER,
                GeneralInterpolatorType::LINEAR, GeneralInterpolatorType::STEP,
                GeneralInterpolatorType::FIXED,  GeneralInterpolatorType::CLAMPED_BEZIER,
                GeneralInterpolatorType::AI};
            section.interval.interpolation = types[uniform(0, 6)];
            section.interval.common.ik_fk = static_cast<LayerFrame::IKFKType>(uniform(0, 2));
            section.interval.common.fixation = coin(0.5) ? LayerFrame::Fixation::FREE : LayerFrame::Fixation::FULCRUM;
            section.key.common.ik_fk = static_cast<LayerFrame::IKFKType>(uniform(0, 2));
            section.key.label = LayerFrame::Label(std::in_place_index<1>, static_cast<std::uint8_t>(uniform(0, 3)));
        }
        // Sections take their setting bytes before the cycles copy them around.
        layer.normalizeSections(world.topology);
    }

    void step() {
        Layer& layer = world.layer(pick(layerIds_));
        CyclesEditor cycles(layer);
        switch (uniform(0, 7)) {
            case 0:
            case 1: {
                const Frame first = frame();
                if (Cycle* made = cycles.tryCreateCycle(first, first + static_cast<Frame>(uniform(1, 12)), coin(0.5))) {
                    if (coin(0.5)) made->offset = std::make_shared<domain::scene::interpolation::Offset>();
                }
                break;
            }
            case 2:
                if (!layer.cycles.empty()) {
                    const Cycle& c = pick(layer.cycles);
                    const Frame left =
                        coin(0.5) || c.first_active_frame_index == 0
                            ? kNoFrame
                            : static_cast<Frame>(uniform(0, static_cast<int>(c.first_active_frame_index) - 1));
                    const Frame right =
                        coin(0.5) ? kNoFrame : c.last_active_frame_index + static_cast<Frame>(uniform(1, 10));
                    try {
                        cycles.changeInactiveParts(c.first_active_frame_index, left, right);
                    } catch (const Exception&) {}
                }
                break;
            case 3:
                if (!layer.cycles.empty()) {
                    const Cycle& c = pick(layer.cycles);
                    const Frame edges[] = {c.left_inactive_frame_index, c.first_active_frame_index,
                                           c.last_active_frame_index, c.right_inactive_frame_index};
                    const Frame from = edges[uniform(0, 3)];
                    if (from == kNoFrame) break;
                    try {
                        cycles.resizeCycle(from, frame(), coin(0.5));
                    } catch (const common::ZvkException&) {}
                }
                break;
            case 4:
                if (!objects_.empty()) {
                    Editor(world.layers).moveObjIds({pick(objects_)}, pick(layerIds_), world.topology, true);
                }
                break;
            case 5:
                if (!objects_.empty()) world.addAnimationSetting(pick(objects_));
                break;
            case 6:
                addObject();
                break;
            case 7:
                moveItem();
                break;
        }
    }

    // Moves a layer or folder into another folder (not below itself), or within its own,
    // never emptying the folder it leaves.
    void moveItem() {
        std::vector<Guid> items = layerIds_;
        items.insert(items.end(), folders_.begin() + 1, folders_.end());
        const Guid item = pick(items);
        const Viewer viewer(world.layers);
        const Guid from = viewer.header(item).parent;
        const Guid to = pick(folders_);
        if (to == item || viewer.isDeepChild(to, item)) return;
        const std::size_t place = static_cast<std::size_t>(uniform(0, 4));
        if (to == from) {
            world.layers.folders.at(from).moveChild(item, place);
            return;
        }
        if (world.layers.folders.at(from).childrenCnt() == 1) return;
        world.layers.folders.at(from).eraseChild(item);
        world.layers.folders.at(to).insertChild(item, place);
        if (auto folder = world.layers.folders.find(item); folder != world.layers.folders.end()) {
            folder->second.header.parent = to;
        } else {
            world.layer(item).header.parent = to;
        }
    }

    void keyEveryCycleStart(Layer& layer) {
        for (const auto& cycle : layer.cycles) layer.sections[cycle.first_active_frame_index];
    }

    std::mt19937 rng_;
    std::vector<Guid> folders_;
    std::vector<Guid> layerIds_;
    std::vector<ObjectId> objects_;
    std::unordered_set<ObjectId> controlled_;
};

TEST(LayersProperty, RandomWorldsPassTheInvariantAfterNormalisation) {
    // VK_LAYERS_SEED replays one seed.
    std::vector<unsigned> seeds;
    if (const char* one = std::getenv("VK_LAYERS_SEED")) {
        seeds.push_back(static_cast<unsigned>(std::stoul(one)));
    } else {
        for (unsigned s = 1; s <= 400; ++s) seeds.push_back(s);
    }
    for (const unsigned seed : seeds) {
        RandomWorld random(seed);
        random.build();
        World& world = random.world;
        Editor(world.layers).normalizeSections(world.topology);
        try {
            special::invariant(world.layers, world.topology);
        } catch (const std::exception& e) {
            FAIL() << "seed " << seed << " (replay with VK_LAYERS_SEED=" << seed << "): " << e.what();
        }
        // A second normalisation is a no-op for the invariant, and the viewer's whole-tree
        // queries work on every such tree.
        Editor(world.layers).normalizeSections(world.topology);
        const Viewer viewer(world.layers);
        EXPECT_NO_THROW(special::invariant(world.layers, world.topology)) << "seed " << seed;
        EXPECT_NO_THROW(viewer.mergedLayer(world.topology, viewer.allLayerIds(), true)) << "seed " << seed;
        EXPECT_GE(viewer.framesCountWithCycles(), viewer.lastKeyPos() + 1) << "seed " << seed;
    }
}

}  // namespace
