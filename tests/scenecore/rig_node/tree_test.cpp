#include "domain/scene/rig_node/tree.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/complex_accumulation.h"

namespace {

using namespace domain::scene::rig_node;
using Vec = tree<Leaf>::vec_type;

struct OneFloat {
    BOOST_HANA_DEFINE_STRUCT(OneFloat, (input_t<float>, in));
};
struct Weighted {
    BOOST_HANA_DEFINE_STRUCT(Weighted, (std::span<library::TypeWithWeight<float>>, operands),
                             (output_t<float>, result));
};

std::vector<std::string> paths(const tree<Leaf>& t) {
    std::vector<std::string> out;
    DFS_visit(t, [&](const std::string& path, const Leaf&) { out.push_back(path); });
    return out;
}

TEST(RigNodeTree, DefaultTreeIsANullLeafOfTypeZero) {
    const tree<Leaf> t;
    EXPECT_TRUE(t.name.empty());
    ASSERT_EQ(t.node.index(), 0u);
    EXPECT_TRUE(std::get<0>(t.node).id.isNull());
    EXPECT_EQ(std::get<0>(t.node).type, 0u);
}

TEST(RigNodeTree, PortDescriptionIsANamedNullLeafOfItsType) {
    const auto root = make_description_tree<OneFloat>();
    EXPECT_TRUE(root.name.empty());
    const auto& list = std::get<1>(root.node);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "in");
    EXPECT_EQ(std::get<0>(list[0].node), (Leaf{{}, 2}));
}

TEST(RigNodeTree, ArrayOfGroupsDescribesOneElementAndNoItems) {
    const auto root = make_description_tree<Weighted>();
    const auto& list = std::get<1>(root.node);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "operands");
    const auto& vec = std::get<2>(list[0].node);
    EXPECT_TRUE(vec.items.empty());
    const auto& element = std::get<1>(*vec.element);
    ASSERT_EQ(element.size(), 2u);
    EXPECT_EQ(element[0].name, "element");
    EXPECT_EQ(std::get<0>(element[0].node), (Leaf{{}, 2}));
    EXPECT_EQ(element[1].name, "weight");
    EXPECT_EQ(std::get<0>(element[1].node), (Leaf{{}, 2}));
    EXPECT_EQ(list[1].name, "result");
}

TEST(RigNodeTree, CopySharesElementAndOwnsItems) {
    const auto source = make_description_tree<Weighted>();
    auto copy = source;
    auto& copied = std::get<2>(std::get<1>(copy.node)[0].node);
    copied.items.push_back(*copied.element);
    const auto& original = std::get<2>(std::get<1>(source.node)[0].node);
    EXPECT_TRUE(original.items.empty());
    EXPECT_EQ(copied.items.size(), 1u);
    EXPECT_EQ(original.element.get(), copied.element.get());
    EXPECT_FALSE(copy == source);
}

TEST(RigNodeTree, PathsNameGroupsByPointAndElementsByIndex) {
    auto weighted = make_description_tree<Weighted>();
    auto& vec = std::get<2>(std::get<1>(weighted.node)[0].node);
    for (int i = 0; i < 3; ++i) vec.items.push_back(*vec.element);
    const std::vector<tree<Leaf>> position{{"position", Leaf{}}, {"rotation", Leaf{}}};
    const tree<Leaf> transform{"", std::vector<tree<Leaf>>{{"first", position}, {"second", position}}};
    const tree<Leaf> named_root{"root", std::vector<tree<Leaf>>{{"in", Leaf{}}}};
    const std::vector<std::pair<tree<Leaf>, std::vector<std::string>>> cases{
        {weighted,
         {"operands[0].element", "operands[0].weight", "operands[1].element", "operands[1].weight",
          "operands[2].element", "operands[2].weight", "result"}},
        {transform, {"first.position", "first.rotation", "second.position", "second.rotation"}},
        {named_root, {"in"}},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(paths(t), expected);
}

TEST(RigNodeTree, FlattenListsLeavesInDepthFirstOrder) {
    const tree<Leaf> t{"", std::vector<tree<Leaf>>{{"a", Leaf{{}, 1}},
                                                   {"b", Vec{std::make_shared<const tree<Leaf>::node_type>(Leaf{{}, 2}),
                                                             {Leaf{{}, 3}, Leaf{{}, 4}}}},
                                                   {"c", Leaf{{}, 5}}}};
    std::vector<std::size_t> types;
    for (const auto& leaf : flatten(t)) types.push_back(leaf.type);
    EXPECT_EQ(types, (std::vector<std::size_t>{1, 3, 4, 5}));
}

}  // namespace
