#include "domain/scene/kv7_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/message_handling/accumulating_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/layers/layer.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/model_object_container.h"
#include "scenecore/support/kv7_world.h"
#include "scenecore/support/scene_state.h"
#include "support/run_command.h"

namespace {

using scene_test::Kv7World;
using Spec = Kv7World::JointSpec;
using Record = std::optional<std::array<float, 7>>;
namespace kv7 = domain::scene::kv7_loader;
namespace fs = std::filesystem;

std::string saved(const domain::scene::Scene& scene, std::size_t first, std::size_t last) {
    std::ostringstream out;
    kv7::save(out, scene, first, last);
    return out.str();
}

std::string hex(const std::string& bytes, std::size_t offset, std::size_t count) {
    std::string text;
    for (std::size_t i = offset; i < offset + count && i < bytes.size(); ++i) {
        text += fmt::format("{}{:02X}", text.empty() ? "" : " ", static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

fs::path scratch(const std::string& name) {
    const auto folder = fs::temp_directory_path() / fmt::format("vk_kv7_{}", ::getpid());
    fs::create_directories(folder);
    return folder / name;
}

// What a file should hold, for the outside oracle: per joint index, one pose and one tangent
// record per frame.
struct Expected {
    int frames = 0;
    std::map<int, std::pair<std::vector<Record>, std::vector<Record>>> joints;
};

std::string json(const std::vector<Record>& records) {
    std::vector<std::string> items;
    for (const auto& r : records) items.push_back(r ? fmt::format("[{}]", fmt::join(*r, ", ")) : "null");
    return fmt::format("[{}]", fmt::join(items, ", "));
}

// Runs the struct + NumPy parser over bytes; it must agree with expected.
void checkWithOracle(const std::string& bytes, const Expected& expected) {
    static int count = 0;
    const auto file = scratch(fmt::format("file{}.kv7", ++count));
    const auto wanted = scratch(fmt::format("file{}.json", count));
    std::ofstream(file, std::ios::binary) << bytes;
    std::vector<std::string> joints;
    for (const auto& [index, records] : expected.joints) {
        joints.push_back(
            fmt::format(R"("{}": {{"pose": {}, "tangents": {}}})", index, json(records.first), json(records.second)));
    }
    std::ofstream(wanted) << fmt::format(R"({{"frames": {}, "joints": {{{}}}}})", expected.frames,
                                         fmt::join(joints, ", "));
    const auto run = vk_test::runCommand(std::string(VK_PYTHON) + " " + VK_SOURCE_DIR +
                                         "/tests/scenecore/kv7_loader/kv7_oracle.py " + file.string() + " " +
                                         wanted.string() + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "ok\n");
}

std::array<float, 7> transformRecord(const Eigen::Vector3f& p, const Eigen::Quaternionf& q) {
    return {p.x(), p.y(), p.z(), q.x(), q.y(), q.z(), q.w()};
}
const std::array<float, 7> kIdentity{0, 0, 0, 0, 0, 0, 1};

// The pose records of the world's joints (joint j has indices[j]) on frames first..last,
// identity tangents at both ends and, with steps, the tangents of a linear motion of steps[j]
// per frame elsewhere.
Expected expectedOf(const Kv7World& w, const std::vector<int>& indices, std::size_t first, std::size_t last,
                    std::optional<std::vector<Eigen::Vector3f>> steps = std::nullopt) {
    Expected e;
    e.frames = static_cast<int>(last - first + 1);
    for (std::size_t j = 0; j < indices.size(); ++j) {
        auto& [pose, tangents] = e.joints[indices[j]];
        for (std::size_t f = first; f <= last; ++f) {
            pose.push_back(transformRecord(w.position(j, f), w.rotation(j, f)));
            if (f == first || f == last) {
                tangents.push_back(kIdentity);
            } else if (steps) {
                tangents.push_back(
                    transformRecord(Eigen::Vector3f(steps->at(j) * 2.f / 3.f), Eigen::Quaternionf::Identity()));
            } else {
                tangents.push_back(std::nullopt);
            }
        }
    }
    return e;
}

// Names of the objects of exported joints in the scene's behaviour order.
std::vector<std::string> behaviourOrder(const Kv7World& w, const std::vector<std::string>& names) {
    std::vector<std::string> order;
    const auto& topology = w.scene.getTopology();
    domain::scene::model::access::forEachBehaviour<domain::scene::model::behaviour::Kv7Joint>(
        topology, [&](const auto& joint) {
            const auto name = topology.objects().template get<domain::index::byId>().find(joint.objectId)->name;
            if (std::find(names.begin(), names.end(), name) != names.end()) order.push_back(name);
        });
    return order;
}

// --- the byte layout

struct ByteCase {
    const char* name;
    Spec joint;
    // Bytes of the first pose record.
    const char* record;
};

TEST(Kv7SaveTest, RecordBytesFollowTheFormat) {
    const float quarter = static_cast<float>(M_PI / 2);
    const std::vector<ByteCase> cases = {
        {"identity", Spec{"J", 1}, "00 00 00 00 00 00 FF 6F FF DF FF BF"},
        {"quarter turn about X", Spec{"J", 1, true, true, {}, {}, {quarter, 0, 0}, {quarter, 0, 0}},
         "00 00 00 00 00 00 FF 7F FF DF FF BF"},
        {"position 1 2 3", Spec{"J", 1, true, true, {1, 2, 3}, {1, 2, 3}}, "00 BC 00 40 00 42 FF 6F FF DF FF BF"},
        {"truncated and infinite halves", Spec{"J", 1, true, true, {0, 1 + 3.f / 2048, 70000}, {0, 1, 1}},
         "00 00 01 3C 00 7C FF 6F FF DF FF BF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kv7World w({c.joint}, 3);
        const auto bytes = saved(w.scene, 0, 0);
        ASSERT_EQ(bytes.size(), 26u + 2 * (8 + 2 + 12));
        EXPECT_EQ(hex(bytes, 26 + 10, 12), c.record);
        // The tangent section of one frame: one identity record.
        EXPECT_EQ(hex(bytes, 26 + 22 + 10, 12), "00 00 00 00 00 00 FF 6F FF DF FF BF");
        checkWithOracle(bytes, expectedOf(w, {1}, 0, 0));
    }
}

TEST(Kv7SaveTest, NoExportedJointGivesTheEmptyFile) {
    std::vector<Spec> specs{Spec{"a", {}}, Spec{"b", 2, true, false}};
    specs.push_back(Spec{"c", 9});
    specs.back().transform = false;
    Kv7World v(specs, 4);
    const auto bytes = saved(v.scene, 1, 2);
    EXPECT_EQ(hex(bytes, 0, bytes.size()),
              "EE C0 D2 C2 22 A0 01 00 02 00 08 00 00 00 00 00 00 00 08 00 00 00 00 00 00 00 "
              "02 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00");
    checkWithOracle(bytes, Expected{2, {}});
}

TEST(Kv7SaveTest, IndicesAreSignedSixteenBitValues) {
    Kv7World w({Spec{"low", -32768}, Spec{"high", 32767}, Spec{"zero", 0}}, 2);
    const auto bytes = saved(w.scene, 0, 1);
    EXPECT_EQ(bytes.size(), 26u + 2 * (8 + 6 + 12 * 2 * 3));
    checkWithOracle(bytes, expectedOf(w, {-32768, 32767, 0}, 0, 1));
}

// Indices used to be cut to their low 16 bits: 70000 became 4464 and 40000 became -25536.
TEST(Kv7SaveTest, IndexOutsideSixteenBitsIsRefusedBeforeAnyByte) {
    for (const int index : {70000, 40000, -32769, 65539}) {
        SCOPED_TRACE(index);
        Kv7World w({Spec{"Hips", 3}, Spec{"Wide", index}}, 2);
        std::ostringstream out;
        try {
            kv7::save(out, w.scene, 0, 1);
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), fmt::format("kv7 index {} of Wide does not fit 16 bits", index));
        }
        EXPECT_TRUE(out.str().empty());
    }
}

// The label used to be written before the duplicate check, leaving an 8-byte file.
TEST(Kv7SaveTest, DuplicateIndicesAreRefusedBeforeAnyByte) {
    Kv7World w({Spec{"Hand_L", 3}, Spec{"Foot_L", 7}, Spec{"Hand_R", 3}, Spec{"Foot_R", 7}}, 2);
    std::ostringstream out;
    try {
        kv7::save(out, w.scene, 0, 1);
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& e) {
        const auto names = behaviourOrder(w, {"Hand_L", "Hand_R"});
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(std::string(e.what()),
                  fmt::format(R"(Multiple objects with same indices are selected for export: index 3, ["{}", "{}"])",
                              names[0], names[1]));
    }
    EXPECT_TRUE(out.str().empty());
}

TEST(Kv7SaveTest, FramesOutsideTheAnimationAreRefusedBeforeAnyByte) {
    Kv7World w({Spec{"Hips", 1}}, 4);
    for (const auto& [first, last] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {3, 2}, {9, 9}}) {
        std::ostringstream out;
        EXPECT_THROW(kv7::save(out, w.scene, first, last), std::out_of_range);
        EXPECT_TRUE(out.str().empty());
    }
}

// A buffer that takes at most capacity bytes.
class Limited : public std::streambuf {
public:
    explicit Limited(std::size_t capacity) : capacity_(capacity) {}
    std::string taken;

protected:
    int_type overflow(int_type c) override {
        if (taken.size() >= capacity_ || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        taken.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto room = static_cast<std::streamsize>(capacity_ - taken.size());
        const auto count = std::min(room, n);
        taken.append(s, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::size_t capacity_;
};

// The stream's state used to go unchecked.
TEST(Kv7SaveTest, StreamThatRefusesBytesFailsTheWrite) {
    Kv7World w({Spec{"Hips", 1}}, 3);
    Limited full(20);
    std::ostream out(&full);
    EXPECT_THROW(
        {
            try {
                kv7::save(out, w.scene, 0, 2);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "kv7 write failed");
                throw;
            }
        },
        std::runtime_error);
    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    EXPECT_THROW(kv7::save(bad, w.scene, 0, 2), std::runtime_error);
}

// Resampling used 3(n - 1) frames, which put sample 3f at f(3n - 3)/(3n - 4), off the frame.
TEST(Kv7SaveTest, TangentsOfALinearMotionAreTwoThirdsOfItsStep) {
    const Eigen::Vector3f step(0.5f, -1.f, 2.f);
    Kv7World w(
        {Spec{"Hips", 1, true, true, {0, 0, 0}, step * 10.f}, Spec{"Spine", 2, true, true, {1, 1, 1}, {1, 1, 1}}}, 11);
    ASSERT_NEAR((w.position(0, 4) - step * 4.f).norm(), 0.f, 1e-5f);
    for (const auto& [first, last] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 10}, {2, 7}, {3, 5}}) {
        const auto bytes = saved(w.scene, first, last);
        checkWithOracle(bytes, expectedOf(w, {1, 2}, first, last, std::vector{step, Eigen::Vector3f::Zero().eval()}));
    }
}

TEST(Kv7SaveTest, EdgeRangesNeedNoResampling) {
    Kv7World w({Spec{"Hips", 1, true, true, {0, 0, 0}, {3, 0, 0}}}, 4);
    for (const auto& [first, last] : std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {2, 3}, {3, 3}}) {
        checkWithOracle(saved(w.scene, first, last), expectedOf(w, {1}, first, last));
    }
    Kv7World single({Spec{"Hips", 1, true, true, {1, 2, 3}, {1, 2, 3}}}, 1);
    checkWithOracle(saved(single.scene, 0, 0), expectedOf(single, {1}, 0, 0));
}

// --- reading and importing

std::vector<Spec> rig(const Eigen::Vector3f& offset, float turn) {
    return {Spec{"chr01:Hips", 1, true, true, offset, offset + Eigen::Vector3f(1, 2, 3), {0, 0, 0}, {turn, 0, 0}},
            Spec{"chr01:Spine", 2, true, true, {0, 1, 0}, {0, 1.5f, 0}, {0, turn, 0}, {0, 0, turn}},
            Spec{"chr01:Head", 3, true, true, {0, 0.5f, 0}, {0.2f, 0.5f, 0}, {0.1f, 0.2f, 0.3f}, {0, 0, 0}}};
}

TEST(Kv7LoadTest, SaveThenLoadIntoACopyRestoresTheJoints) {
    Kv7World source(rig({0, 0, 0}, 1.2f), 11);
    Kv7World target(rig({5, 5, 5}, -0.4f), 11);
    const auto bytes = saved(source.scene, 0, 10);
    checkWithOracle(bytes, expectedOf(source, {1, 2, 3}, 0, 10));
    std::istringstream in(bytes);
    common::AccumulatingMessageHandler handler;
    kv7::load(in, target.scene, &handler);
    EXPECT_FALSE(handler.hasMessages());
    double worstRotation = 0;
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t f = 0; f < 11; ++f) {
            const auto p = source.position(j, f);
            const auto loaded = target.position(j, f);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(loaded[axis], p[axis], std::abs(p[axis]) / 1024 + 1e-6f) << j << " " << f;
            }
            const auto q = source.rotation(j, f);
            const auto r = target.rotation(j, f);
            const float sign = q.dot(r) < 0.f ? -1.f : 1.f;
            worstRotation = std::max(worstRotation, 1.0 - std::abs(static_cast<double>(q.dot(r))));
            // Each kept component is truncated to a code step of the packed quaternion.
            EXPECT_LE((q.coeffs() - sign * r.coeffs()).cwiseAbs().maxCoeff(), 1.4142135f / 32767 + 1e-6f);
            EXPECT_LT(q.angularDistance(r), 2e-4f) << j << " " << f;
        }
    }
    EXPECT_LT(worstRotation, 3e-5);
    EXPECT_EQ(target.scene.getCommandManager().getExecutedCommands().size(), 1u);
}

TEST(Kv7LoadTest, LoadIsOneUndoStep) {
    Kv7World source(rig({0, 0, 0}, 1.f), 6);
    Kv7World target(rig({2, 0, 0}, 0.f), 4);
    const auto before = scene_test::SceneState::capture(target.scene);
    std::istringstream in(saved(source.scene, 0, 5));
    kv7::load(in, target.scene, nullptr);
    const auto after = scene_test::SceneState::capture(target.scene);
    EXPECT_EQ(target.scene.get_animation().size(), 6u);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(target.scene.getCommandManager().undo());
        auto undone = scene_test::SceneState::capture(target.scene);
        undone.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
        EXPECT_PRED_FORMAT2(scene_test::sameState, before, undone);
        ASSERT_TRUE(target.scene.getCommandManager().redo());
        EXPECT_PRED_FORMAT2(scene_test::sameState, after, scene_test::SceneState::capture(target.scene));
    }
}

TEST(Kv7LoadTest, MirroredRecordSetsTheLocalTransform) {
    Kv7World source({Spec{"Hips", 4, true, true, {1, 2, 3}, {1, 2, 3}}}, 2);
    Kv7World target({Spec{"Hips", 4, true, true, {0, 0, 0}, {0, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 0}}}, 2);
    const auto bytes = saved(source.scene, 0, 1);
    EXPECT_EQ(hex(bytes, 36, 6), "00 BC 00 40 00 42");
    std::istringstream in(bytes);
    kv7::load(in, target.scene, nullptr);
    EXPECT_EQ(target.position(0, 0), Eigen::Vector3f(1, 2, 3));
    EXPECT_LT(target.rotation(0, 0).angularDistance(Eigen::Quaternionf::Identity()), 1e-4f);
}

// Close to the source joint's transform on every frame: positions within half precision,
// rotations within a code step of the packed quaternion.
void expectLoaded(const Kv7World& source, std::size_t from, const Kv7World& target, std::size_t to,
                  std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        const auto p = source.position(from, f);
        const auto loaded = target.position(to, f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(loaded[axis], p[axis], std::abs(p[axis]) / 1024 + 1e-6f) << f;
        }
        EXPECT_LT(source.rotation(from, f).angularDistance(target.rotation(to, f)), 2e-4f) << f;
    }
}

TEST(Kv7LoadTest, IndexListedTwiceTakesTheLaterColumnOnEveryFrame) {
    Kv7World source({Spec{"a", 5, true, true, {1, 0, 0}, {3, 1, 0}, {0, 0, 0}, {0.5f, 0, 0}},
                     Spec{"b", 6, true, true, {-2, 4, 1}, {0, 2, 1}, {0, 0.4f, 0}, {0, 0, -0.6f}}},
                    6);
    Kv7World target({Spec{"a", 5, true, true, {9, 9, 9}, {9, 9, 9}}}, 6);
    auto bytes = saved(source.scene, 0, 5);
    // The pose section's index list (behind the header, F and N) becomes 5, 5; the joint of
    // the second column drives the target.
    const auto list = hex(bytes, 34, 4);
    ASSERT_TRUE(list == "05 00 06 00" || list == "06 00 05 00") << list;
    const std::size_t later = list == "05 00 06 00" ? 1 : 0;
    bytes[34] = bytes[36] = 5;
    std::istringstream in(bytes);
    kv7::load(in, target.scene, nullptr);
    expectLoaded(source, later, target, 0, 6);
}

struct ScaleCase {
    const char* name;
    enum class Kind { Animated, Static, Missing } kind;
    Eigen::Vector3f scale;
};

class Kv7LoadScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The import reads the target's scale through its mode (a missing data counts as one) and
// writes position and rotation only, whatever the scale.
TEST_P(Kv7LoadScaleTest, SceneScalePassesThrough) {
    using Mode = domain::scene::model::Data::Mode;
    namespace bh = domain::scene::model::behaviour;
    const auto& c = GetParam();
    const auto specs = rig({0, 0, 0}, 0.7f);
    Kv7World source(specs, 5);
    Kv7World target(rig({1, 1, 1}, -0.3f), 5);
    target.scene.inSession("scale", [&](Kv7World::Session& s) {
        domain::scene::SceneDataEditor data(s);
        for (const auto& joint : target.joints) {
            if (c.kind == ScaleCase::Kind::Animated) {
                for (std::uint64_t f = 0; f < 5; ++f) data.setDataValue(joint.scale, f, Eigen::Vector3f(c.scale));
                continue;
            }
            Kv7World::DataId id;
            if (c.kind == ScaleCase::Kind::Static) {
                id = Kv7World::DataId(Guid::generateGuid());
                data.addData(joint.object, "static_scale", Mode::Static, Eigen::Vector3f(c.scale), id);
            }
            const auto* transform =
                domain::scene::model::access::findBehaviour<bh::Transform>(joint.object, target.scene.getTopology());
            domain::scene::SceneBehaviourEditor(s).editBehaviour(
                transform->id,
                [&](domain::scene::model::Behaviour* b) { static_cast<bh::Transform*>(b)->local_scale = id; });
        }
    });
    std::istringstream in(saved(source.scene, 0, 4));
    kv7::load(in, target.scene, nullptr);
    for (std::size_t j = 0; j < specs.size(); ++j) expectLoaded(source, j, target, j, 5);
    if (c.kind == ScaleCase::Kind::Animated) {
        for (std::size_t f = 0; f < 5; ++f)
            EXPECT_EQ(target.value<Eigen::Vector3f>(target.joints[0].scale, f), c.scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, Kv7LoadScaleTest,
                         ::testing::Values(ScaleCase{"Animated", ScaleCase::Kind::Animated, {2.f, 0.5f, 3.f}},
                                           ScaleCase{"Static", ScaleCase::Kind::Static, {0.25f, 4.f, 1.5f}},
                                           ScaleCase{"Missing", ScaleCase::Kind::Missing, {1.f, 1.f, 1.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Kv7LoadTest, UnmatchedIndicesAreReportedAndTheirRecordsDropped) {
    Kv7World source({Spec{"a", 5, true, true, {1, 0, 0}, {1, 0, 0}}, Spec{"b", 9, true, true, {2, 0, 0}, {2, 0, 0}}},
                    3);
    Kv7World target({Spec{"a", 5}, Spec{"c", 7, true, true, {4, 0, 0}, {4, 0, 0}}}, 3);
    std::istringstream in(saved(source.scene, 0, 2));
    common::AccumulatingMessageHandler handler;
    kv7::load(in, target.scene, &handler);
    const auto messages = handler.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Indices present in animation, not found in model 9, 7");
    EXPECT_EQ(messages[0].second.level, common::IMessageHandler::Level::Warning);
    EXPECT_TRUE(messages[0].second.needTimestamp);
    EXPECT_EQ(target.position(0, 1), Eigen::Vector3f(1, 0, 0));
    EXPECT_EQ(target.position(1, 1), Eigen::Vector3f(4, 0, 0));
}

TEST(Kv7LoadTest, FileLandsOnFrameZeroAndGrowsTheScene) {
    Kv7World source({Spec{"Hips", 1, true, true, {0, 0, 0}, {20, 0, 0}}}, 21);
    Kv7World target({Spec{"Hips", 1}}, 5);
    std::istringstream in(saved(source.scene, 10, 17));
    kv7::load(in, target.scene, nullptr);
    ASSERT_EQ(target.scene.get_animation().size(), 8u);
    for (std::size_t f = 0; f < 8; ++f) EXPECT_NEAR(target.position(0, f).x(), 10.f + f, 1e-2f) << f;
    // Every frame up to the file's last is a STEP key.
    const auto& layer = target.scene.get_layers().layers.at(target.track);
    for (std::uint64_t f = 0; f < 8; ++f) {
        ASSERT_TRUE(layer.sections.contains(f)) << f;
        if (f < 7) {
            EXPECT_EQ(layer.sections.at(f).interval.interpolation, domain::GeneralInterpolatorType::STEP) << f;
        }
    }
}

TEST(Kv7LoadTest, KeysBetweenCopyTheNextKeyAsStep) {
    Kv7World source({Spec{"Hips", 1}}, 5);
    Kv7World target({Spec{"Hips", 1}}, 5);
    target.scene.inSession("label", [&](auto& s) {
        auto& layer = s.takeLayers(true).layers.at(target.track);
        layer.sections.at(4).key.label = domain::LayerFrame::Label{std::in_place_index<1>, std::uint8_t{2}};
    });
    std::istringstream in(saved(source.scene, 0, 4));
    kv7::load(in, target.scene, nullptr);
    const auto& layer = target.scene.get_layers().layers.at(target.track);
    for (std::uint64_t f = 1; f < 4; ++f) {
        EXPECT_EQ(layer.sections.at(f).key.label, layer.sections.at(4).key.label) << f;
        EXPECT_EQ(layer.sections.at(f).interval.interpolation, domain::GeneralInterpolatorType::STEP);
    }
}

TEST(Kv7LoadTest, UntouchedKeysWhenNothingMatches) {
    Kv7World source({Spec{"Hips", 1}}, 8);
    Kv7World target({Spec{"Hips", 2, true, true, {3, 0, 0}, {3, 0, 0}}}, 5);
    const auto sections = target.scene.get_layers().layers.at(target.track).sections.size();
    std::istringstream in(saved(source.scene, 0, 7));
    kv7::load(in, target.scene, nullptr);
    // The frames the import appended go again when the session fits the animation to its
    // layers, which gained no key.
    EXPECT_EQ(target.scene.get_animation().size(), 5u);
    EXPECT_EQ(target.scene.get_layers().layers.at(target.track).sections.size(), sections);
    EXPECT_EQ(target.position(0, 2), Eigen::Vector3f(3, 0, 0));
}

// A file of every error kind; each must leave the scene and its history as they were.
struct BadFile {
    std::string name;
    std::string bytes;
    std::string message;
};

std::string patched(std::string bytes, std::size_t offset, const std::string& with) {
    bytes.replace(offset, with.size(), with);
    return bytes;
}
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

void expectRefusedUnchanged(Kv7World& target, const BadFile& bad) {
    SCOPED_TRACE(bad.name);
    const auto before = scene_test::SceneState::capture(target.scene);
    std::istringstream in(bad.bytes);
    try {
        kv7::load(in, target.scene, nullptr);
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), bad.message);
    }
    EXPECT_PRED_FORMAT2(scene_test::sameState, before, scene_test::SceneState::capture(target.scene));
}

TEST(Kv7LoadTest, EveryTruncationIsRefusedWithTheSceneUnchanged) {
    Kv7World source(rig({0, 0, 0}, 0.5f), 4);
    Kv7World target(rig({1, 1, 1}, 0.f), 4);
    const auto bytes = saved(source.scene, 0, 3);
    const std::size_t indicesEnd = 34 + 2 * 3;
    const std::size_t poseEnd = indicesEnd + 12 * 4 * 3;
    for (std::size_t length = 0; length < poseEnd; ++length) {
        const std::string message = length < 34           ? "unexpected eof"
                                    : length < indicesEnd ? "invalid joint count(3)"
                                                          : "invalid frame count(4)";
        expectRefusedUnchanged(target, {fmt::format("{} bytes", length), bytes.substr(0, length), message});
    }
    // The tangent section is not read.
    std::istringstream in(bytes.substr(0, poseEnd));
    kv7::load(in, target.scene, nullptr);
    EXPECT_NEAR(target.position(0, 3).x(), 1.f, 1e-3f);
}

TEST(Kv7LoadTest, BadHeadersAreRefusedWithTheSceneUnchanged) {
    Kv7World source(rig({0, 0, 0}, 0.5f), 4);
    Kv7World target(rig({1, 1, 1}, 0.f), 4);
    const auto bytes = saved(source.scene, 0, 3);
    const std::vector<BadFile> cases = {
        {"zero label", patched(bytes, 0, std::string(8, '\0')), "invalid format label(0)"},
        {"negative label", patched(bytes, 0, std::string(8, '\xFF')), "invalid format label(-1)"},
        {"three sections", patched(bytes, 8, std::string("\x03\x00", 2)), "invalid section count(3!=2)"},
        {"negative frames", patched(bytes, 26, le32(-1)), "invalid frame count(-1)"},
        {"too many frames", patched(bytes, 26, le32((1 << 20) + 1)), "invalid frame count(1048577)"},
        {"frames beyond the bytes", patched(bytes, 26, le32(100)), "invalid frame count(100)"},
        {"negative joints", patched(bytes, 30, le32(-5)), "invalid joint count(-5)"},
        {"joints beyond the bytes", patched(bytes, 30, le32(1 << 30)), "invalid joint count(1073741824)"},
        {"records beyond the bytes", patched(bytes, 30, le32(40)), "invalid frame count(4)"},
    };
    for (const auto& c : cases) expectRefusedUnchanged(target, c);
}

TEST(Kv7LoadTest, LengthFieldsAreIgnored) {
    Kv7World source({Spec{"Hips", 1, true, true, {2, 0, 0}, {2, 0, 0}}}, 2);
    Kv7World target({Spec{"Hips", 1}}, 2);
    std::istringstream in(patched(saved(source.scene, 0, 1), 10, std::string(16, '\x7F')));
    kv7::load(in, target.scene, nullptr);
    EXPECT_EQ(target.position(0, 1), Eigen::Vector3f(2, 0, 0));
}

TEST(Kv7LoadTest, ImportedJointWithoutTransformIsRefused) {
    std::vector<Spec> specs{Spec{"Hips", 1}};
    specs.push_back(Spec{"Loose", 2});
    specs.back().transform = false;
    Kv7World source({Spec{"Hips", 1}}, 2);
    Kv7World target(specs, 2);
    const auto before = scene_test::SceneState::capture(target.scene);
    std::istringstream in(saved(source.scene, 0, 1));
    EXPECT_THROW(kv7::load(in, target.scene, nullptr), common::ZvkException);
    EXPECT_PRED_FORMAT2(scene_test::sameState, before, scene_test::SceneState::capture(target.scene));
}

}  // namespace
