// The "VDNA1" layer (reader, rig, Euler angles), the DNA asset built over it, and the
// "DnaRig" node on a small stand-in rig whose calculation copies raw controls to outputs.

#include <barrier>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/guid.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/dna_kit/definition.h"
#include "domain/scene/assets/dna_kit/euler.h"
#include "domain/scene/assets/dna_kit/reader.h"
#include "domain/scene/assets/dna_kit/rig.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/rig_node/library/dna_rig_impl.h"
#include "node_world.h"
#include "python_reference.h"

namespace rig_node_test {
namespace {

using domain::scene::assets::AssetsManager;
using domain::scene::assets::DnaAsset;
using Eigen::Quaternionf;
using Eigen::Vector3f;
using math::Rotation;
namespace kit = domain::scene::assets::dna_kit;
namespace library = domain::scene::rig_node::library;

constexpr float degree = 0.017453292f;

kit::LinearMap copy_map(std::vector<std::uint16_t> inputs, std::vector<std::uint16_t> outputs) {
    kit::LinearMap map;
    map.values.assign(inputs.size() * outputs.size(), 0.f);
    for (std::size_t i = 0; i < inputs.size(); ++i) map.values[i * inputs.size() + i] = 1.f;
    map.inputs = std::move(inputs);
    map.outputs = std::move(outputs);
    return map;
}

// Two joints, "root" and "arm"; GUI controls g0..g2 map one to one onto raw controls c0..c2;
// "arm" drives arm.qx..qw. The calculation copies c0 to root's x translation, c1 to arm's x
// rotation, c2 to arm's y scale, c0 to blend shape "smile", and the arm quaternion controls
// to the four animated maps.
kit::Definition stand_in(kit::RotationUnit unit = kit::RotationUnit::Degrees) {
    kit::Definition d;
    d.joints = {"root", "arm"};
    d.rawControls = {"c0", "c1", "c2", "arm.qx", "arm.qy", "arm.qz", "arm.qw"};
    d.guiControls = {"g0", "g1", "g2"};
    d.blendShapes = {"smile"};
    d.animatedMaps = {"m0", "m1", "m2", "m3"};
    d.rotationUnit = unit;
    d.rotationSequence = kit::RotationSequence::XYZ;
    const float r = unit == kit::RotationUnit::Degrees ? 1.f : degree;
    d.neutralJointValues = {1.f, 2.f, 3.f, 10.f * r, 20.f * r, 30.f * r, 1.f, 1.f, 1.f,
                            0.f, 1.f, 0.f, 0.f,      0.f,      90.f * r, 1.f, 1.f, 1.f};
    for (std::uint16_t i = 0; i < 3; ++i) d.guiToRaw.push_back({i, i, -100.f, 100.f, 1.f, 0.f});
    d.jointGroups = {copy_map({0, 1, 2}, {0, 9 + 3, 9 + 7})};
    d.blendShapeGroups = {copy_map({0}, {0})};
    d.animatedMapGroups = {copy_map({3, 4, 5, 6}, {0, 1, 2, 3})};
    d.twists = {{0}};
    return d;
}

std::shared_ptr<DnaAsset> asset_of(const kit::Definition& d) {
    auto asset = std::make_shared<DnaAsset>();
    asset->setDna(kit::write(d));
    return asset;
}

std::string text_of(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
std::vector<std::byte> bytes_of(const std::string& text) {
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::string error_of(DnaAsset& asset, const std::vector<std::byte>& bytes) {
    try {
        asset.setDna(bytes);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

bool same_rotation(const Quaternionf& a, const Quaternionf& b, float tolerance) {
    return (a.coeffs() - b.coeffs()).norm() < tolerance || (a.coeffs() + b.coeffs()).norm() < tolerance;
}

// ---------------------------------------------------------------------------------------
// The layer and the asset.

TEST(DnaLayer, WrittenDefinitionReadsBackWithItsNamesAndDrivers) {
    const auto asset = asset_of(stand_in());
    EXPECT_EQ(asset->jointNames(), (std::vector<std::string>{"root", "arm"}));
    EXPECT_EQ(asset->guiControlNames(), (std::vector<std::string>{"g0", "g1", "g2"}));
    EXPECT_EQ(asset->rawControlNames().size(), 7u);
    EXPECT_EQ(asset->blendShapeNames(), (std::vector<std::string>{"smile"}));
    EXPECT_EQ(asset->animatedMapNames().size(), 4u);
    ASSERT_EQ(asset->getDrivers().size(), 1u);
    EXPECT_EQ(asset->getDrivers()[0], (DnaAsset::Driver{1, 3, 4, 5, 6}));
    ASSERT_NE(asset->getRigLogic(), nullptr);
    ASSERT_NE(asset->getDnaReader(), nullptr);
    EXPECT_EQ(text_of({asset->getDna().begin(), asset->getDna().end()}), text_of(kit::write(stand_in())));
    // root is moved by the twist, arm by the joint group.
    EXPECT_TRUE(asset->undrivenJointNames().empty());
    EXPECT_EQ(asset->rawToGuiControlValues({{0.5f, -1.f, 2.f, 0.f, 0.f, 0.f, 0.f}}),
              (std::vector<std::vector<float>>{{0.5f, -1.f, 2.f}}));
    EXPECT_THROW(asset->rawToGuiControlValues({{0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f}, {1.f}}), std::exception);
}

TEST(DnaLayer, EveryMalformedFieldIsRefusedAndOnlyItsBytesAreKept) {
    const std::string good = text_of(kit::write(stand_in()));
    auto big = stand_in();
    for (int i = 0; i < 65536; ++i) big.animatedMaps.push_back("m");
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"other magic", "VDNA1", "VDNA2"},
        {"no JSON", good, "VDNA1"},
        {"nothing", good, ""},
        {"trailing bytes", good, good + "x"},
        {"malformed JSON", "\"joints\":[", "\"joints\":[,"},
        {"root not an object", good, "VDNA1[1]"},
        {"missing member", "\"twists\"", "\"twistz\""},
        {"name not a string", "\"joints\":[\"root\"", "\"joints\":[5"},
        {"unknown unit", "\"rotationUnit\":0", "\"rotationUnit\":2"},
        {"unknown sequence", "\"rotationSequence\":0", "\"rotationSequence\":6"},
        {"unknown sign", "\"rotationSign\":0", "\"rotationSign\":2"},
        {"negative index", "\"rotationSign\":0", "\"rotationSign\":-1"},
        {"fractional index", "\"rotationSign\":0", "\"rotationSign\":0.5"},
        {"NaN neutral value", "\"neutralJointValues\":[1.0", "\"neutralJointValues\":[NaN"},
        {"infinite neutral value", "\"neutralJointValues\":[1.0", "\"neutralJointValues\":[Infinity"},
        {"neutral value past float", "\"neutralJointValues\":[1.0", "\"neutralJointValues\":[1e39"},
        {"short neutral values", "\"neutralJointValues\":[1.0,", "\"neutralJointValues\":["},
        {"GUI index out of range", "\"gui\":0", "\"gui\":3"},
        {"raw index out of range", "\"raw\":0", "\"raw\":7"},
        {"joint output out of range", "\"outputs\":[0,12,16]", "\"outputs\":[0,12,18]"},
        {"map input out of range", "\"inputs\":[0,1,2]", "\"inputs\":[0,1,7]"},
        {"map values of the wrong count", "\"inputs\":[0],\"outputs\":[0],\"values\":[1.0]",
         "\"inputs\":[0],\"outputs\":[0],\"values\":[1.0,2.0]"},
        {"lo above hi", "\"values\":[1.0]}", "\"values\":[1.0],\"lo\":1,\"hi\":0}"},
        {"twist joint out of range", "\"twists\":[[0]]", "\"twists\":[[2]]"},
        {"count past 16 bits", good, text_of(kit::write(big))},
    };
    for (const auto& c : cases) {
        auto asset = asset_of(stand_in());
        std::string text = good;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        EXPECT_EQ(error_of(*asset, bytes_of(text)), "Failed to read the DNA file") << c.what;
        // The refused bytes are kept, so that a save does not lose them; nothing built from
        // the previous DNA remains.
        EXPECT_EQ(text_of({asset->getDna().begin(), asset->getDna().end()}), text) << c.what;
        EXPECT_EQ(asset->getRigLogic(), nullptr) << c.what;
        EXPECT_EQ(asset->getDnaReader(), nullptr) << c.what;
        EXPECT_TRUE(asset->getDrivers().empty()) << c.what;
        EXPECT_TRUE(asset->jointNames().empty()) << c.what;
    }
}

TEST(DnaLayer, DriversComeFromQxNamesAndMissingNamesAreReported) {
    const struct {
        std::vector<std::string> joints, raw;
        std::string error;
        std::vector<DnaAsset::Driver> drivers;
    } cases[] = {
        {{"a", "b"}, {"x", "b.qy", "b.qx", "b.qw", "b.qz"}, "", {{1, 2, 1, 4, 3}}},
        {{"a"}, {"a.qy", "a.qw"}, "", {}},
        {{"a"}, {}, "", {}},
        {{"a"}, {".qx"}, "No  in the DNA", {}},
        {{"a"}, {"b.qx", "b.qy", "b.qz", "b.qw"}, "No b in the DNA", {}},
        {{"a"}, {"a.qx", "a.qy", "a.qw"}, "No a.qz in the DNA", {}},
    };
    for (const auto& c : cases) {
        kit::Definition d;
        d.joints = c.joints;
        d.rawControls = c.raw;
        d.neutralJointValues.assign(9 * c.joints.size(), 0.f);
        auto asset = asset_of(stand_in());
        EXPECT_EQ(error_of(*asset, kit::write(d)), c.error) << c.error;
        if (c.error.empty()) {
            EXPECT_EQ(asset->getDrivers(), c.drivers);
            EXPECT_EQ(asset->jointNames(), c.joints);
        } else {
            // Only the refused bytes are kept: no reader, drivers or rig of either DNA.
            EXPECT_EQ(text_of({asset->getDna().begin(), asset->getDna().end()}), text_of(kit::write(d))) << c.error;
            EXPECT_TRUE(asset->getDrivers().empty()) << c.error;
            EXPECT_TRUE(asset->jointNames().empty()) << c.error;
            EXPECT_EQ(asset->getRigLogic(), nullptr) << c.error;
        }
    }
}

TEST(DnaLayer, CloneSharesTheRigAndKeepsTheId) {
    auto asset = asset_of(stand_in());
    asset->id = common::GenericId<domain::scene::assets::Asset>(Guid::generateGuid());
    const auto clone = std::dynamic_pointer_cast<DnaAsset>(asset->clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->id, asset->id);
    EXPECT_EQ(clone->getRigLogic(), asset->getRigLogic());
    EXPECT_EQ(clone->getDnaReader(), asset->getDnaReader());
    EXPECT_EQ(clone->getDna().data(), asset->getDna().data());
    EXPECT_EQ(clone->getDrivers(), asset->getDrivers());
    EXPECT_NE(&clone->getDrivers(), &asset->getDrivers());
}

TEST(DnaLayer, StreamSeeksClampAndReadsStopAtTheEnd) {
    kit::MemoryStream stream(bytes_of("abcdef"));
    std::byte out[8];
    EXPECT_EQ(stream.read(out, 4), 4u);
    EXPECT_EQ(stream.read(out, 8), 2u);
    EXPECT_EQ(stream.read(out, 8), 0u);
    stream.seek(100);
    EXPECT_EQ(stream.tell(), 6u);
    EXPECT_TRUE(asset_of(stand_in())->getDna().size() > 5);
    EXPECT_TRUE(DnaAsset().getDna().empty());
}

TEST(DnaLayer, Euler2quatMatchesSciPyForEverySequenceAndSign) {
    const char* names[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};
    std::mt19937 random(36);
    std::uniform_real_distribution<float> angle(-3.f, 3.f);
    std::ostringstream input;
    std::vector<Quaternionf> got;
    for (int s = 0; s < 6; ++s) {
        for (int sign = 0; sign < 2; ++sign) {
            for (int c = 0; c < 4; ++c) {
                const Vector3f a(angle(random), angle(random), angle(random));
                got.push_back(
                    kit::euler2quat(a, static_cast<kit::RotationSequence>(s), static_cast<kit::RotationSign>(sign)));
                input.precision(9);
                input << names[s] << ' ' << (sign ? -1 : 1) << ' ' << a.x() << ' ' << a.y() << ' ' << a.z() << '\n';
            }
        }
    }
    std::istringstream output(run_python(R"(
import sys
from scipy.spatial.transform import Rotation
for line in open(sys.argv[1]):
    seq, sign, x, y, z = line.split()
    angles = {'x': float(x), 'y': float(y), 'z': float(z)}
    q = Rotation.from_euler(seq, [int(sign) * angles[a] for a in seq]).as_quat()
    print(' '.join(repr(v) for v in q))
)",
                                         input.str()));
    std::size_t k = 0;
    for (float x, y, z, w; output >> x >> y >> z >> w; ++k) {
        ASSERT_LT(k, got.size());
        EXPECT_TRUE(same_rotation(got[k], Quaternionf(w, x, y, z), 1e-5f))
            << names[k / 8] << " sign " << (k / 4) % 2 << ": " << got[k].coeffs().transpose();
    }
    EXPECT_EQ(k, got.size()) << "Python reference did not run";
}

// ---------------------------------------------------------------------------------------
// The node.

const Vector3f kSentinel(-777.f, -777.f, -777.f);

struct DnaRun {
    std::string id;
    std::vector<float> controls;
    std::vector<Rotation> drivers;
    std::size_t ps = 2, rs = 2, ss = 2, bs = 1, am = 4;
    const AssetsManager* assets = nullptr;

    std::vector<Vector3f> translations, scales;
    std::vector<Rotation> rotations;
    std::vector<float> blend, maps;

    void run() {
        const auto& entry = domain::scene::rig_node::Factory::instance().at("DnaRig");
        NodeWorld world;
        const DataId id_data = world.add(9);
        std::vector<DataId> c, d, p, r, s, b, a;
        for (std::size_t i = 0; i < controls.size(); ++i) c.push_back(world.add(2));
        for (std::size_t i = 0; i < drivers.size(); ++i) d.push_back(world.add(5));
        for (std::size_t i = 0; i < ps; ++i) p.push_back(world.add(3));
        for (std::size_t i = 0; i < rs; ++i) r.push_back(world.add(5));
        for (std::size_t i = 0; i < ss; ++i) s.push_back(world.add(3));
        for (std::size_t i = 0; i < bs; ++i) b.push_back(world.add(2));
        for (std::size_t i = 0; i < am; ++i) a.push_back(world.add(2));
        world.shape();
        world.set(id_data, id);
        for (std::size_t i = 0; i < c.size(); ++i) world.set(c[i], controls[i]);
        for (std::size_t i = 0; i < d.size(); ++i) world.set(d[i], drivers[i]);
        for (const auto& x : p) world.set(x, kSentinel);
        for (const auto& x : r) world.set(x, Rotation(kSentinel));
        for (const auto& x : s) world.set(x, kSentinel);
        for (const auto& x : b) world.set(x, -777.f);
        for (const auto& x : a) world.set(x, -777.f);
        const auto array = [](const std::vector<DataId>& ids, std::size_t type) {
            tree<Leaf>::vec_type vec{std::make_shared<const node_type>(Leaf{{}, type}), {}};
            for (const auto& x : ids) vec.items.push_back(Leaf{x, type});
            return node_type{vec};
        };
        const std::vector<tree<Leaf>> in{{"id", Leaf{id_data, 9}}, {"controls", array(c, 2)}, {"drivers", array(d, 5)}};
        const std::vector<tree<Leaf>> out{
            {"ps", array(p, 3)}, {"rs", array(r, 5)}, {"ss", array(s, 3)}, {"bs", array(b, 2)}, {"am", array(a, 2)}};
        const auto fn = entry.generator(world.topology, {"", node_type{in}}, {"", node_type{out}}, world.arena);
        world.context.assets = assets;
        std::exception_ptr failure;
        try {
            fn(world.source(), world.sink(), world.context);
        } catch (...) {
            failure = std::current_exception();
        }
        translations.clear(), rotations.clear(), scales.clear(), blend.clear(), maps.clear();
        for (const auto& x : p) translations.push_back(world.get<Vector3f>(x));
        for (const auto& x : r) rotations.push_back(world.get<Rotation>(x));
        for (const auto& x : s) scales.push_back(world.get<Vector3f>(x));
        for (const auto& x : b) blend.push_back(world.get<float>(x));
        for (const auto& x : a) maps.push_back(world.get<float>(x));
        if (failure) std::rethrow_exception(failure);
    }
    bool untouched() const {
        for (const auto& v : translations) {
            if (v != kSentinel) return false;
        }
        for (const auto& v : scales) {
            if (v != kSentinel) return false;
        }
        for (float v : blend) {
            if (v != -777.f) return false;
        }
        for (float v : maps) {
            if (v != -777.f) return false;
        }
        return true;
    }
};

struct DnaRigNode : ::testing::Test {
    AssetsManager manager;
    std::string id;
    DnaRun run;

    void SetUp() override {
        id = to_string(manager.add(asset_of(stand_in())));
        run.id = id;
        run.assets = &manager;
        run.controls = {0.25f, 30.f, 0.5f};
        run.drivers = {Rotation(neutral_arm())};
    }
    static Quaternionf neutral_arm() {
        return kit::euler2quat(Vector3f(0.f, 0.f, 90.f * degree), kit::RotationSequence::XYZ,
                               kit::RotationSign::Positive);
    }
};

TEST_F(DnaRigNode, WritesNeutralPlusOutputsAndTheDriverQuaternion) {
    run.run();
    // The neutral driver rotation gives the identity quaternion in its four raw controls.
    ASSERT_EQ(run.maps.size(), 4u);
    EXPECT_NEAR(run.maps[0], 0.f, 1e-6f);
    EXPECT_NEAR(run.maps[1], 0.f, 1e-6f);
    EXPECT_NEAR(run.maps[2], 0.f, 1e-6f);
    EXPECT_NEAR(std::abs(run.maps[3]), 1.f, 1e-6f);
    EXPECT_TRUE(run.translations[0].isApprox(Vector3f(1.25f, 2.f, 3.f)));
    EXPECT_TRUE(run.translations[1].isApprox(Vector3f(0.f, 1.f, 0.f)));
    const auto q = [](float x, float y, float z) {
        return kit::euler2quat(Vector3f(x, y, z) * degree, kit::RotationSequence::XYZ, kit::RotationSign::Positive);
    };
    EXPECT_TRUE(same_rotation(run.rotations[0].toQuaternion(), q(10.f, 20.f, 30.f), 1e-5f));
    EXPECT_TRUE(same_rotation(run.rotations[1].toQuaternion(), q(0.f, 0.f, 90.f) * q(30.f, 0.f, 0.f), 1e-5f));
    EXPECT_TRUE(run.scales[0].isApprox(Vector3f(1.f, 1.f, 1.f)));
    EXPECT_TRUE(run.scales[1].isApprox(Vector3f(1.f, 1.5f, 1.f)));
    EXPECT_FLOAT_EQ(run.blend[0], 25.f);
}

TEST_F(DnaRigNode, DriverRotationRelativeToNeutralReachesItsControls) {
    const Quaternionf turn(Eigen::AngleAxisf(0.6f, Vector3f(1.f, 2.f, 3.f).normalized()));
    run.drivers = {Rotation(Quaternionf(neutral_arm() * turn))};
    run.run();
    const Quaternionf got(run.maps[3], run.maps[0], run.maps[1], run.maps[2]);
    EXPECT_TRUE(same_rotation(got, turn, 1e-5f)) << got.coeffs().transpose();
}

TEST_F(DnaRigNode, RadiansAreConvertedAsTheyAre) {
    const std::string radians = to_string(manager.add(asset_of(stand_in(kit::RotationUnit::Radians))));
    run.run();
    const auto degrees_result = run.rotations;
    run.id = radians;
    run.controls[1] = 30.f * degree;
    run.run();
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_TRUE(same_rotation(run.rotations[j].toQuaternion(), degrees_result[j].toQuaternion(), 1e-5f)) << j;
    }
}

TEST_F(DnaRigNode, EmptyOutputArraysAreSkipped) {
    run.ps = 0;
    run.am = 0;
    run.run();
    EXPECT_TRUE(run.translations.empty());
    EXPECT_TRUE(run.scales[1].isApprox(Vector3f(1.f, 1.5f, 1.f)));
    EXPECT_FLOAT_EQ(run.blend[0], 25.f);
    run.ps = run.rs = run.ss = run.bs = 0;
    EXPECT_NO_THROW(run.run());
}

TEST_F(DnaRigNode, WritesNothingWithoutManagerAssetOrADnaAsset) {
    auto texture = std::make_shared<domain::scene::assets::Texture>();
    const std::string texture_id = to_string(manager.add(texture));
    const std::string missing = to_string(Guid::generateGuid());
    const auto empty_dna = to_string(manager.add(std::make_shared<DnaAsset>()));
    struct Case {
        const char* what;
        std::string id;
        bool assets;
    };
    for (const Case& c : {Case{"no assets manager", id, false}, Case{"no assets manager, bad id", "x", false},
                          Case{"missing asset", missing, true}, Case{"other kind", texture_id, true}}) {
        run.id = c.id;
        run.assets = c.assets ? &manager : nullptr;
        run.run();
        EXPECT_TRUE(run.untouched()) << c.what;
    }
    // A DNA asset without a DNA gives empty lists: only empty outputs accept them.
    run.assets = &manager;
    run.id = empty_dna;
    run.ps = run.rs = run.ss = run.bs = run.am = 0;
    EXPECT_NO_THROW(run.run());
}

// A consumer of a removed id producer reads the empty text every frame: that names no
// asset, while a malformed text still fails.
TEST_F(DnaRigNode, EmptyIdMeansNoAssetAndAMalformedIdFails) {
    run.id = "";
    EXPECT_NO_THROW(run.run());
    EXPECT_TRUE(run.untouched());
    run.id = "not-a-guid";
    EXPECT_ANY_THROW(run.run());
    EXPECT_TRUE(run.untouched());
}

TEST_F(DnaRigNode, CountMismatchesNameBothCountsAndWriteNothing) {
    const struct {
        std::vector<float> controls;
        std::size_t drivers;
        std::size_t ps;
        std::string text;
    } cases[] = {
        {{1.f, 2.f}, 1, 2, "2 control values given, the DNA has 3 GUI controls"},
        {{1.f, 2.f, 3.f, 4.f}, 1, 2, "4 control values given, the DNA has 3 GUI controls"},
        {{1.f, 2.f, 3.f}, 0, 2, "0 driver rotations given, the DNA has 1 drivers"},
        {{1.f, 2.f, 3.f}, 2, 2, "2 driver rotations given, the DNA has 1 drivers"},
        {{1.f, 2.f, 3.f}, 1, 3, "output 'ps' has 3 elements, the DNA gives 2"},
    };
    for (const auto& c : cases) {
        run.controls = c.controls;
        run.drivers.assign(c.drivers, Rotation());
        run.ps = c.ps;
        try {
            run.run();
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        EXPECT_TRUE(run.untouched()) << c.text;
    }
}

TEST_F(DnaRigNode, ManyThreadsEqualTheSequentialRun) {
    const auto& asset =
        dynamic_cast<const DnaAsset&>(manager.at(common::GenericId<domain::scene::assets::Asset>(Guid(id))));
    constexpr int frames = 300, threads = 16;
    const auto inputs = [](int f) {
        const float t = static_cast<float>(f);
        return std::pair{std::vector<float>{std::sin(t), 0.1f * t, std::cos(t)},
                         std::vector<Rotation>{Rotation(Vector3f(0.01f * t, 0.02f * t, -0.03f * t))}};
    };
    std::vector<library::DnaRigOutputs> sequential;
    for (int f = 0; f < frames; ++f) {
        const auto [c, d] = inputs(f);
        sequential.push_back(library::evaluateDnaRig(asset, c, d));
    }
    std::vector<library::DnaRigOutputs> parallel(frames);
    std::barrier start(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int f = t; f < frames; f += threads) {
                const auto [c, d] = inputs(f);
                parallel[static_cast<std::size_t>(f)] = library::evaluateDnaRig(asset, c, d);
            }
        });
    }
    for (auto& thread : pool) thread.join();
    for (std::size_t f = 0; f < frames; ++f) {
        const auto& a = sequential[f];
        const auto& b = parallel[f];
        EXPECT_EQ(a.translations, b.translations) << f;
        EXPECT_EQ(a.scales, b.scales) << f;
        EXPECT_EQ(a.blendShapeWeights, b.blendShapeWeights) << f;
        EXPECT_EQ(a.animatedMaps, b.animatedMaps) << f;
        ASSERT_EQ(a.rotations.size(), b.rotations.size());
        for (std::size_t j = 0; j < a.rotations.size(); ++j) {
            EXPECT_EQ(a.rotations[j].toQuaternion().coeffs(), b.rotations[j].toQuaternion().coeffs()) << f;
        }
    }
}

}  // namespace
}  // namespace rig_node_test
