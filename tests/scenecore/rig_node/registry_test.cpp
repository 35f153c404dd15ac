#include <barrier>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/rig_node/factory.h"
#include "domain/scene/rig_node/library/dependency.h"
#include "domain/scene/rig_node/library/registration.h"

namespace {

using namespace domain::scene::rig_node;
using node_type = tree<Leaf>::node_type;

// "path:type" of every description leaf, an array element as "path[]".
void describe(const node_type& node, const std::string& path, std::vector<std::string>& out) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        out.push_back(path + ":" + std::to_string(leaf->type));
    } else if (const auto* list = std::get_if<1>(&node)) {
        for (const auto& child : *list) describe(child.node, path.empty() ? child.name : path + "." + child.name, out);
    } else {
        describe(*std::get<2>(node).element, path + "[]", out);
    }
}
std::string describe(const tree<Leaf>& t) {
    std::vector<std::string> parts;
    describe(t.node, "", parts);
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

struct Row {
    std::string name, function, inputs, outputs;
};

std::vector<Row> golden() {
    std::ifstream file(std::string(VK_TEST_DATA_DIR) + "/rig_nodes.tsv");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Row row;
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.function, '\t');
        std::getline(fields, row.inputs, '\t');
        std::getline(fields, row.outputs, '\t');
        rows.push_back(row);
    }
    return rows;
}

using Registration = void (*)(Factory::Map&);
const std::vector<std::pair<std::string, Registration>>& registrations() {
    using namespace library;
    static const std::vector<std::pair<std::string, Registration>> list{
#define VK_REGISTRATION(f) {#f, &f}
        VK_REGISTRATION(init_rig_nodes_complex_accumulation),
        VK_REGISTRATION(init_rig_nodes_copiers),
        VK_REGISTRATION(init_rig_nodes_geometry3d),
        VK_REGISTRATION(init_rig_nodes_ik_spline),
        VK_REGISTRATION(init_rig_nodes_ik_spline_3),
        VK_REGISTRATION(init_rig_nodes_ik_neck),
        VK_REGISTRATION(init_rig_nodes_correct_joints_for_2_skel),
        VK_REGISTRATION(init_rig_nodes_correct_joints2),
        VK_REGISTRATION(init_rig_nodes_correct_joints_ext),
        VK_REGISTRATION(init_rig_nodes_pitch_yaw_for_2_skel),
        VK_REGISTRATION(init_rig_nodes_untwist_for_2_skel),
        VK_REGISTRATION(init_rig_nodes_camera_convertion),
        VK_REGISTRATION(init_rig_nodes_correct_finger),
        VK_REGISTRATION(init_rig_nodes_correct_finger2),
        VK_REGISTRATION(init_rig_nodes_break_matrix),
        VK_REGISTRATION(init_rig_nodes_limb_direction_controller),
        VK_REGISTRATION(init_rig_nodes_math_operations),
        VK_REGISTRATION(init_rig_nodes_matrices),
        VK_REGISTRATION(init_rig_nodes_blend),
        VK_REGISTRATION(init_rig_nodes_condition),
        VK_REGISTRATION(init_rig_nodes_conversion),
        VK_REGISTRATION(init_rig_nodes_math),
        VK_REGISTRATION(init_rig_nodes_matrix),
        VK_REGISTRATION(init_rig_nodes_point_controllers),
        VK_REGISTRATION(init_rig_nodes_rig_tool),
        VK_REGISTRATION(init_rig_nodes_vector),
        VK_REGISTRATION(init_rig_nodes_quaternion),
        VK_REGISTRATION(init_rig_nodes_rotation),
        VK_REGISTRATION(init_rig_nodes_transform),
        VK_REGISTRATION(init_rig_nodes_trigonometry_math_operations),
        VK_REGISTRATION(init_rig_nodes_dna_rig),
#undef VK_REGISTRATION
    };
    return list;
}

TEST(RigNodeRegistry, GoldenTableListsEveryRegistrationInFillingOrder) {
    const auto rows = golden();
    ASSERT_EQ(rows.size(), 180u);
    std::set<std::string> names;
    for (const auto& row : rows) names.insert(row.name);
    EXPECT_EQ(names.size(), 178u);
    std::vector<std::string> functions;
    for (const auto& row : rows) {
        if (functions.empty() || functions.back() != row.function) functions.push_back(row.function);
    }
    ASSERT_EQ(functions.size(), registrations().size());
    for (std::size_t i = 0; i < functions.size(); ++i) EXPECT_EQ(functions[i], registrations()[i].first);
}

// A family's function registers exactly its rows with their ports; a family not built yet
// registers nothing, and its rows wait for its own work.
TEST(RigNodeRegistry, EveryLandedFamilyMatchesTheGoldenTable) {
    const auto rows = golden();
    for (const auto& [function, registration] : registrations()) {
        Factory::Map map;
        registration(map);
        std::map<std::string, const Row*> expected;
        bool landed = true;
        for (const auto& row : rows) {
            if (row.function != function) continue;
            expected[row.name] = &row;
            landed = landed && row.inputs != "?";
        }
        if (!landed) {
            EXPECT_TRUE(map.empty()) << function << " registers node types; fill in its rows";
            continue;
        }
        EXPECT_EQ(map.size(), expected.size()) << function;
        for (const auto& [name, row] : expected) {
            const auto it = map.find(name);
            ASSERT_NE(it, map.end()) << function << " misses " << name;
            EXPECT_EQ(describe(it->second.input_tree), row->inputs) << name;
            EXPECT_EQ(describe(it->second.output_tree), row->outputs) << name;
            EXPECT_NE(it->second.generator, nullptr) << name;
        }
    }
}

TEST(RigNodeRegistry, InstanceHoldsTheFirstRegistrationOfEveryLandedName) {
    const auto& registry = Factory::instance();
    std::map<std::string, std::string> first;
    for (const auto& row : golden()) {
        if (row.inputs != "?") first.emplace(row.name, row.inputs + "|" + row.outputs);
    }
    EXPECT_EQ(registry.size(), first.size());
    for (const auto& [name, entry] : registry) {
        const auto it = first.find(name);
        ASSERT_NE(it, first.end()) << name;
        EXPECT_EQ(describe(entry.input_tree) + "|" + describe(entry.output_tree), it->second) << name;
    }
}

TEST(RigNodeRegistry, CopiersKeepCopyRotationAndCopyQuaternion) {
    Factory::Map copiers;
    library::init_rig_nodes_copiers(copiers);
    const auto& registry = Factory::instance();
    for (const std::string name : {"CopyRotation", "CopyQuaternion"}) {
        const auto& entry = registry.at(name);
        EXPECT_EQ(entry.generator, copiers.at(name).generator) << name;
        EXPECT_EQ(describe(entry.input_tree), name == "CopyRotation" ? "in:5" : "in:8");
    }
}

// A registration function emplaces: a name already present keeps its first entry.
TEST(RigNodeRegistry, LaterRegistrationOfAPresentNameIsDiscarded) {
    Factory::Map map;
    library::init_rig_nodes_trigonometry_math_operations(map);
    const auto sin = map.at("SinFloat").generator;
    map.emplace("CopyFloat", Factory::Entry{map.at("SinFloat").input_tree, map.at("SinFloat").output_tree, sin});
    library::init_rig_nodes_copiers(map);
    EXPECT_EQ(map.at("CopyFloat").generator, sin);
    EXPECT_EQ(map.size(), 13u + 8u);
}

TEST(RigNodeRegistry, NamesAreCaseSensitive) {
    const auto& registry = Factory::instance();
    EXPECT_EQ(registry.count("SinFloat"), 1u);
    for (const std::string name : {"sinfloat", "SINFLOAT", "Sinfloat", "copyrotation", "SinFloat "}) {
        EXPECT_EQ(registry.count(name), 0u) << name;
    }
}

void expect_null_leaves(const node_type& node, const std::string& name) {
    if (const auto* leaf = std::get_if<0>(&node)) {
        EXPECT_TRUE(leaf->id.isNull()) << name;
    } else if (const auto* list = std::get_if<1>(&node)) {
        for (const auto& child : *list) expect_null_leaves(child.node, name);
    } else {
        const auto& vec = std::get<2>(node);
        EXPECT_TRUE(vec.items.empty()) << name;
        ASSERT_TRUE(vec.element) << name;
        expect_null_leaves(*vec.element, name);
    }
}

TEST(RigNodeRegistry, DescriptionRootsAreEmptyNamedListsWithNullIds) {
    for (const auto& [name, entry] : Factory::instance()) {
        for (const auto* root : {&entry.input_tree, &entry.output_tree}) {
            EXPECT_TRUE(root->name.empty()) << name;
            EXPECT_EQ(root->node.index(), 1u) << name;
            expect_null_leaves(root->node, name);
        }
    }
}

// Under ctest every test runs in its own process, so these are the first calls.
TEST(RigNodeRegistry, ConcurrentFirstCallsFillItOnce) {
    constexpr int threads = 16;
    std::barrier start(threads);
    std::vector<const Factory::Map*> seen(threads);
    std::vector<std::size_t> sizes(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            seen[static_cast<std::size_t>(t)] = &Factory::instance();
            sizes[static_cast<std::size_t>(t)] = Factory::instance().size();
        });
    }
    for (auto& thread : pool) thread.join();
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(seen[static_cast<std::size_t>(t)], &Factory::instance());
        EXPECT_EQ(sizes[static_cast<std::size_t>(t)], Factory::instance().size());
    }
    EXPECT_EQ(&Factory::instance(), &Factory::instance());
}

TEST(RigNodeDependency, HoldsTheTwoSplineEntries) {
    using Dependents = library::Dependency::Dependents;
    const auto& map = library::Dependency::instance();
    EXPECT_EQ(&map, &library::Dependency::instance());
    ASSERT_EQ(map.size(), 2u);
    ASSERT_EQ(map.at("IKSpline").size(), 1u);
    EXPECT_EQ(map.at("IKSpline").at("ls"), (Dependents{{"P", false}, {"Q", false}}));
    ASSERT_EQ(map.at("IKSpline3").size(), 1u);
    EXPECT_EQ(map.at("IKSpline3").at("ls"), (Dependents{{"ps", false}, {"qs", false}}));
    EXPECT_EQ(map.count("AverageFloat"), 0u);
}

}  // namespace
