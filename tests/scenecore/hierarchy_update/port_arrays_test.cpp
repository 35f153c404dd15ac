#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/rig_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/elements.h"

namespace {

using namespace domain::hierarchy_update;
using domain::scene::rig_node::Leaf;
using Node = PortTree::node_type;
using Array = PortTree::vec_type;

Array arrayOf(Node element) {
    return Array{std::make_shared<const Node>(std::move(element)), {}};
}

// Inputs: a (elements: a leaf x and a nested array n), b (array of leaves), c (a leaf).
RegularFunction nestedFunction() {
    RegularFunction f{"f", HyperedgeId(Guid::generateGuid()), "NoSuchType"};
    const Node element = std::vector<PortTree>{{"x", Leaf{}}, {"n", arrayOf(Leaf{})}};
    f.input = PortTree{"", std::vector<PortTree>{{"a", arrayOf(element)}, {"b", arrayOf(Leaf{})}, {"c", Leaf{}}}};
    f.output = PortTree{"", std::vector<PortTree>{{"o", arrayOf(Leaf{})}}};
    return f;
}

std::vector<std::string> entries(const PortTree& tree) {
    return arrayEntries(tree);
}

TEST(PortArrays, IncreaseDecreaseAndResizeRebuildFromThePrototype) {
    auto f = nestedFunction();
    EXPECT_EQ(increase_vector(f.input, f, "a"), 0);
    EXPECT_EQ(increase_vector(f.input, f, "a"), 1);
    resize_vector(f.input, f, "a[1].n", 4);
    EXPECT_EQ(entries(f.input), (std::vector<std::string>{"a_is_2", "a[0].n_is_0", "a[1].n_is_4", "b_is_0"}));
    // Rebuilding a puts every nested array back to the prototype's count.
    EXPECT_EQ(decrease_vector(f.input, f, "a"), 2);
    EXPECT_EQ(entries(f.input), (std::vector<std::string>{"a_is_1", "a[0].n_is_0", "b_is_0"}));
    resize_vector(f.input, f, "a", 0);
    EXPECT_EQ(entries(f.input), (std::vector<std::string>{"a_is_0", "b_is_0"}));
    EXPECT_EQ(entries(f.output), std::vector<std::string>{"o_is_0"});
}

TEST(PortArrays, RefusalsChangeNothing) {
    auto f = nestedFunction();
    resize_vector(f.input, f, "a", 2);
    const auto before = f.input;
    struct Case {
        std::string path;
        const char* message;
    };
    for (const auto& c : std::vector<Case>{
             {"a[1]", "Path with name a[1] doesn't exist in the description structure"},
             {"c", "Path with name c doesn't exist in the description structure"},
             {"A", "Path with name A doesn't exist in the description structure"},
             {"o", "Path with name o doesn't exist in the description structure"},
         }) {
        try {
            increase_vector(f.input, f, c.path);
            ADD_FAILURE() << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_THROW(decrease_vector(f.input, f, "b"), std::length_error);
    try {
        resize_vector(f.input, f, "b", kMaxArraySize + 1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Array size 65536 at b exceeds the limit");
    }
    EXPECT_EQ(f.input, before);
}

TEST(PortArrays, DependentsFollowTheInputArray) {
    const auto& entry = domain::scene::rig_node::Factory::instance().at("IKSpline");
    RegularFunction f{"spline", HyperedgeId(Guid::generateGuid()), "IKSpline"};
    f.input = entry.input_tree;
    f.output = entry.output_tree;
    const auto countAt = [](PortTree& tree, const std::string& path) {
        for (const auto& e : arrayEntries(tree)) {
            const auto [p, n] = parseToPathAndSize(e);
            if (p == path) return static_cast<int>(n);
        }
        return -1;
    };
    resize_vector(f.input, f, "ls", 5);
    EXPECT_EQ(countAt(f.input, "ls"), 5);
    EXPECT_EQ(countAt(f.output, "P"), 5);
    EXPECT_EQ(countAt(f.output, "Q"), 5);
    resize_vector(f.output, f, "P", 2);
    EXPECT_EQ(increase_vector(f.input, f, "ls"), 5);
    EXPECT_EQ(countAt(f.output, "P"), 3);
    EXPECT_EQ(countAt(f.output, "Q"), 6);
    // An empty dependent refuses the decrease before anything shrinks.
    resize_vector(f.output, f, "P", 0);
    EXPECT_THROW(decrease_vector(f.input, f, "ls"), std::length_error);
    EXPECT_EQ(countAt(f.input, "ls"), 6);
    EXPECT_EQ(countAt(f.output, "Q"), 6);
}

TEST(PortArrays, SettingInputs) {
    SettingInputs inputs{{"flag", 0, -1}, {"xs", 2, 2}};
    EXPECT_EQ(increase_input_vector(inputs, 1), 2u);
    EXPECT_EQ(inputs[1].array_size, 3);
    resize_input_vector(inputs, 1, 0);
    EXPECT_EQ(inputs[1].array_size, 0);
    // An empty array refuses to shrink: its count must not wrap to the scalar marker.
    EXPECT_THROW(decrease_input_vector(inputs, 1), std::length_error);
    EXPECT_EQ(inputs[1].array_size, 0);
    EXPECT_THROW(resize_input_vector(inputs, 1, 4000000000u), std::runtime_error);
    EXPECT_EQ(inputs[1].array_size, 0);
    struct Case {
        std::size_t position;
        const char* message;
    };
    for (const auto& c : std::vector<Case>{{0, "Attribute with index 0 doesn't resizable"},
                                           {2, "Attribute with index 2 doesn't exist in the description structure"}}) {
        try {
            increase_input_vector(inputs, c.position);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PortArrays, ParsesEntries) {
    EXPECT_EQ(parseToPathAndSize("ls_is_3"), (std::pair<std::string, std::size_t>{"ls", 3}));
    EXPECT_EQ(parseToPathAndSize("a_is_b_is_12"), (std::pair<std::string, std::size_t>{"a_is_b", 12}));
    EXPECT_EQ(parseToPathAndSize("p1[0].m_is_3"), (std::pair<std::string, std::size_t>{"p1[0].m", 3}));
    for (const std::string bad : {"a b_is_1", "a_is_-1", "a_is_", "_is_3", "ls3", "a_is_3x", "é_is_1"}) {
        try {
            parseToPathAndSize(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "String: " + bad + " has the wrong format");
        }
    }
    EXPECT_THROW(parseToPathAndSize("a_is_99999999999999999999999"), std::out_of_range);
}

TEST(PortArrays, RestoresCountsInWalkOrder) {
    using Sizes = ArraySizes;
    auto f = nestedFunction();
    resizeVectors(f.input, Sizes{{"a", 1}, {"a[0].n", 2}, {"b", 3}});
    EXPECT_EQ(entries(f.input), (std::vector<std::string>{"a_is_1", "a[0].n_is_2", "b_is_3"}));
    const char* incompatible = "Description has an incompatible structure with the array format";
    for (const auto& sizes : std::vector<Sizes>{{{"b", 3}, {"a", 1}, {"a[0].n", 2}},
                                                {{"a", 1}, {"a[0].n", 2}},
                                                {{"a", 1}, {"a[0].n", 2}, {"b", 3}, {"b", 3}}}) {
        auto g = nestedFunction();
        try {
            resizeVectors(g.input, sizes);
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), incompatible);
        }
    }
    // Nested counts that would multiply into a huge tree are refused before building.
    auto g = nestedFunction();
    EXPECT_THROW(resizeVectors(g.input, Sizes{{"a", 65535}, {"a[0].n", 65535}}), std::runtime_error);
    EXPECT_THROW(resizeVectors(g.input, Sizes{{"a", 4000000000u}, {"b", 0}}), std::runtime_error);

    SettingInputs inputs{{"flag", 0, -1}, {"xs", 2, 2}, {"ys", 3, 1}};
    resizeInputVectors(inputs, Sizes{{"xs", 0}, {"ys", 7}});
    EXPECT_EQ(inputs[1].array_size, 2);
    EXPECT_EQ(inputs[2].array_size, 7);
    EXPECT_THROW(resizeInputVectors(inputs, Sizes{{"ys", 7}, {"xs", 1}}), std::runtime_error);
    EXPECT_THROW(resizeInputVectors(inputs, Sizes{{"xs", 4000000000u}, {"ys", 1}}), std::runtime_error);
    EXPECT_EQ(arrayEntries(inputs), (std::vector<std::string>{"xs_is_2", "ys_is_7"}));
}

}  // namespace
