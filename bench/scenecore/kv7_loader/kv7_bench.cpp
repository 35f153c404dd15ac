// kv7 files of the 150-joint forward-kinematics rig over 1000 frames: every joint's Euler
// rotation and local position keyed every 10 frames with BEZIER, and one rig function per
// joint combining its parent's global transform with its local one (chains of ten). Targets:
// saving the whole range costs at most 1.3 times the resampling of its tangent section alone
// (counter ratio_to_resampling), and loading the file at most 1.5 times the 1000
// Update::update calls of the import alone (counter ratio_to_updates); both ratios are
// medians of the same run.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "domain/scene/frames/stretch.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/interpolation/zoom.h"
#include "domain/scene/kv7_loader.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/rig_node/factory.h"
#include "logger/scoped_logger.h"
#include "scenecore/support/kv7_world.h"

namespace {

using Clock = std::chrono::steady_clock;
using scene_test::Kv7World;

bool smoke() {
    return std::getenv("VK_BENCH_SMOKE") != nullptr;
}
int jointCount() {
    return smoke() ? 10 : 150;
}
int frameCount() {
    return smoke() ? 20 : 1000;
}

std::vector<Kv7World::JointSpec> joints(float turn) {
    std::vector<Kv7World::JointSpec> specs;
    for (int j = 0; j < jointCount(); ++j) {
        const float f = static_cast<float>(j);
        specs.push_back({"joint" + std::to_string(j),
                         j,
                         true,
                         true,
                         {0.f, f, 0.f},
                         {1.f, f + 2.f, -f},
                         {0.f, 0.1f * f, 0.f},
                         {turn, 0.f, 0.05f * f}});
    }
    return specs;
}

namespace hu = domain::hierarchy_update;
namespace bh = domain::scene::model::behaviour;
using DataId = common::GenericId<domain::scene::model::Data>;
using domain::scene::model::Data;

constexpr int kChain = 10;
constexpr int kKeyStep = 10;

int parentOf(int joint) {
    if (joint == 0) return -1;
    return joint % kChain == 0 ? joint - kChain : joint - 1;
}

// A regular function of type in the group of object, its ports connected as given.
hu::HyperedgeId addFunction(hu::HierarchyUpdate& rig,
                            const common::GenericId<domain::scene::model::ModelObject>& object, const std::string& type,
                            const std::vector<std::pair<std::string, DataId>>& inputs,
                            const std::vector<std::pair<std::string, DataId>>& outputs) {
    const auto& entry = domain::scene::rig_node::Factory::instance().at(type);
    hu::RegularFunction f(type, hu::HyperedgeId(Guid::generateGuid()), type);
    f.input = entry.input_tree;
    f.output = entry.output_tree;
    rig.regular_functions.insert(f);
    rig.setNodeToGroup(rig.objectById(object).rootGroupId, f.hyperedge_id);
    std::vector<hu::Connection> connections;
    for (const auto& [port, data] : inputs)
        connections.push_back({hu::RegularDataAttributeId{data}, hu::RegularFunctionAttributeId{f.hyperedge_id, port}});
    for (const auto& [port, data] : outputs)
        connections.push_back({hu::RegularFunctionAttributeId{f.hyperedge_id, port}, hu::RegularDataAttributeId{data}});
    rig.addConnections(connections);
    return f.hyperedge_id;
}

// Keys every kKeyStep frames (BEZIER) with a wobble on the straight motion, global position
// and rotation data per joint, and the rig functions that compute them.
void addRig(Kv7World& world, float turn) {
    auto& scene = world.scene;
    struct Global {
        decltype(bh::Transform::global_position) position;
        decltype(bh::Transform::global_rotation) rotation;
    };
    std::vector<Global> globals;
    scene.inSession("Rig", [&](Kv7World::Session& s) {
        domain::scene::SceneDataEditor data(s);
        domain::scene::SceneBehaviourEditor behaviours(s);
        for (const auto& joint : world.joints) {
            const DataId position(Guid::generateGuid()), rotation(Guid::generateGuid());
            data.addData(joint.object, "global_position", Data::Mode::Animation, Eigen::Vector3f::Zero().eval(),
                         position);
            data.addData(joint.object, "global_rotation", Data::Mode::Animation, math::Rotation(), rotation);
            const auto* transform =
                domain::scene::model::access::findBehaviour<bh::Transform>(joint.object, scene.getTopology());
            behaviours.editBehaviour(transform->id, [&](domain::scene::model::Behaviour* b) {
                static_cast<bh::Transform*>(b)->global_position = position;
                static_cast<bh::Transform*>(b)->global_rotation = rotation;
            });
            Global global;
            global.position = position;
            global.rotation = rotation;
            globals.push_back(global);
        }
        auto& rig = s.takeTopology().hierarchyUpdate();
        for (std::size_t j = 0; j < world.joints.size(); ++j) {
            const auto& joint = world.joints[j];
            const auto parent = parentOf(static_cast<int>(j));
            const std::vector<std::pair<std::string, DataId>> out{{"result.position", globals[j].position.untyped()},
                                                                  {"result.rotation", globals[j].rotation.untyped()}};
            if (parent < 0) {
                addFunction(rig, joint.object, "CopyOrthogonalTransform",
                            {{"in.position", joint.position.untyped()}, {"in.rotation", joint.rotation.untyped()}},
                            out);
            } else {
                const auto& p = globals[static_cast<std::size_t>(parent)];
                addFunction(rig, joint.object, "CombineTransforms",
                            {{"first.position", p.position.untyped()},
                             {"first.rotation", p.rotation.untyped()},
                             {"second.position", joint.position.untyped()},
                             {"second.rotation", joint.rotation.untyped()}},
                            out);
            }
        }
    });
    scene.inSession("Keys", [&](Kv7World::Session& s) {
        auto& layers = s.takeLayers(true);
        auto& animation = s.takeAnimation(true);
        const auto& topology = scene.getTopology();
        auto& layer = layers.layers.at(world.track);
        const auto last = static_cast<std::size_t>(frameCount() - 1);
        for (std::size_t f = 0; f <= last; f += kKeyStep) layer.sections[f];
        for (auto& [frame, section] : layer.sections) {
            section.interval.interpolation = domain::GeneralInterpolatorType::BEZIER;
            const float wobble = 0.2f * std::sin(0.7f * static_cast<float>(frame));
            for (std::size_t j = 0; j < world.joints.size(); ++j) {
                const auto& joint = world.joints[j];
                const float t = static_cast<float>(frame) / static_cast<float>(last);
                const float u = static_cast<float>(j);
                using domain::scene::model::access::data_value::set;
                set(joint.position, topology, animation[frame],
                    Eigen::Vector3f(t + wobble, u + t * 2.f, -u * t + wobble));
                set(joint.rotation, topology, animation[frame],
                    math::Rotation(Eigen::Vector3f(turn * t + wobble, 0.1f * u * (1.f - t), 0.05f * u * t)));
            }
        }
    });
    // The figures mean something only while every joint's global transform comes from the rig.
    const auto frame = static_cast<std::size_t>(frameCount() / 2 + 3);
    for (std::size_t j = 1; j < world.joints.size(); ++j) {
        const auto parent = static_cast<std::size_t>(parentOf(static_cast<int>(j)));
        const Eigen::Vector3f parentPosition = world.value<Eigen::Vector3f>(globals[parent].position, frame);
        const Eigen::Quaternionf parentRotation =
            world.value<math::Rotation>(globals[parent].rotation, frame).toQuaternion();
        const Eigen::Vector3f expected = parentPosition + parentRotation * world.position(j, frame);
        const Eigen::Vector3f got = world.value<Eigen::Vector3f>(globals[j].position, frame);
        if ((expected - got).norm() > 1e-3f * (1.f + expected.norm())) {
            throw std::logic_error("the benchmark rig does not compute joint " + std::to_string(j));
        }
    }
    scene.getCommandManager().fullClear();
}

Kv7World& source() {
    static const auto world = [] {
        logging::ScopedLogger::enabled = false;
        auto w = std::make_unique<Kv7World>(joints(1.f), static_cast<std::uint64_t>(frameCount()));
        addRig(*w, 1.f);
        return w;
    }();
    return *world;
}

double secondsOf(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Every iteration times the reference and then the subject, so that both see the same load
// of the machine, and then runs after untimed; the reported time is the subject's, the ratio
// that of the two medians.
template <class Reference, class Subject, class After>
void paired(benchmark::State& state, const char* counter, Reference&& reference, Subject&& subject, After&& after) {
    std::vector<double> references, subjects;
    for (auto _ : state) {
        references.push_back(secondsOf(reference));
        subjects.push_back(secondsOf(subject));
        state.SetIterationTime(subjects.back());
        after();
    }
    state.counters[counter] = median(subjects) / median(references);
}

std::string saveAll() {
    std::ostringstream out;
    domain::scene::kv7_loader::save(out, source().scene, 0, static_cast<std::size_t>(frameCount() - 1));
    return out.str();
}

void BM_Kv7SaveAgainstResampling(benchmark::State& state) {
    const auto& scene = source().scene;
    const int n = frameCount();
    const domain::scene::interpolation::Zoom zoom{0, n, 3 * n - 2, domain::scene::interpolation::linear_zoom_fn, false};
    paired(
        state, "ratio_to_resampling", [&] { benchmark::DoNotOptimize(domain::scene::stretch(zoom, scene, true)); },
        [&] { benchmark::DoNotOptimize(saveAll()); }, [] {});
}
BENCHMARK(BM_Kv7SaveAgainstResampling)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

void BM_Kv7LoadAgainstUpdates(benchmark::State& state) {
    const std::string bytes = saveAll();
    logging::ScopedLogger::enabled = false;
    Kv7World target(joints(-0.5f), static_cast<std::uint64_t>(frameCount()));
    addRig(target, -0.5f);
    auto& scene = target.scene;
    std::unordered_set<common::GenericId<domain::scene::model::Data>> changed;
    for (const auto& joint : target.joints) changed.insert({joint.position, joint.rotation, joint.scale});
    auto frames = scene.get_animation();
    paired(
        state, "ratio_to_updates",
        [&] {
            for (std::size_t i = 0; i < frames.size(); ++i) {
                scene.getUpdate().update(scene.getTopology(), scene.getStatics(), frames[i], changed,
                                         scene.getSettings(), static_cast<int>(i), scene.get_layers(),
                                         scene.equilibrateSettings, false, 3);
            }
        },
        [&] {
            std::istringstream in(bytes);
            domain::scene::kv7_loader::load(in, scene, nullptr);
        },
        // The scene the next load starts from.
        [&] {
            scene.getCommandManager().undo();
            scene.getCommandManager().fullClear();
        });
}
BENCHMARK(BM_Kv7LoadAgainstUpdates)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace
