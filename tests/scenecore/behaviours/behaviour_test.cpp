#include "domain/scene/model/behaviour.h"

#include <atomic>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <rttr/type>

#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/behaviours/mesh_object.h"

namespace {

using namespace domain::scene::model;
using behaviour::Basic;
using behaviour::MeshObject;

template <typename Kind>
common::GenericId<Kind> newId() {
    return common::GenericId<Kind>(Guid::generateGuid());
}

TEST(BehaviourTest, CreatingBasicByNameGivesAnEmptyBasic) {
    const auto created = createBehaviour("Basic");
    ASSERT_NE(created, nullptr);
    const auto* basic = dynamic_cast<const Basic*>(created.get());
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(created->get_type(), rttr::type::get<Basic>());
    EXPECT_TRUE(basic->id.isNull());
    EXPECT_TRUE(basic->objectId.isNull());
    EXPECT_FALSE(basic->hidden);
    EXPECT_TRUE(basic->fieldsTopology.empty());
    EXPECT_TRUE(basic->visibility.isNull());
    EXPECT_TRUE(basic->selectable.isNull());
    EXPECT_TRUE(basic->custom_selectable.isNull());
    EXPECT_TRUE(basic->type_selectable.isNull());
    EXPECT_TRUE(basic->display_in_outliner.isNull());
    EXPECT_TRUE(basic->parent.isNull());
}

TEST(BehaviourTest, NamesThatAreNoBehaviourCreateNothing) {
    EXPECT_EQ(createBehaviour("NoSuchBehaviour"), nullptr);
    EXPECT_EQ(createBehaviour(""), nullptr);
    EXPECT_EQ(createBehaviour("Mesh"), nullptr);  // an asset class, not a behaviour
    EXPECT_EQ(createBehaviour("Behaviour"), nullptr);
}

TEST(BehaviourTest, TheConstructorCarriesDescriptionAndTypeIndex) {
    const auto type = rttr::type::get_by_name("Basic");
    ASSERT_TRUE(type.is_valid());
    EXPECT_TRUE(type.is_derived_from<Behaviour>());
    const auto ctor = type.get_constructor();
    ASSERT_TRUE(ctor.is_valid());
    EXPECT_EQ(ctor.get_metadata("description").to_string(), "Common properties");
    EXPECT_EQ(ctor.get_metadata("type_id").get_value<std::type_index>(), std::type_index(typeid(Basic)));
    EXPECT_EQ(rttr::type::get_by_name("Transform").get_constructor().get_metadata("description").to_string(), "");
}

struct CloneFixture : ::testing::Test {
    MeshObject source;

    void SetUp() override {
        source.id = newId<Behaviour>();
        source.objectId = newId<ModelObject>();
        source.hidden = true;
        source.linked_objects = {newId<ModelObject>(), newId<ModelObject>(), newId<ModelObject>()};
        source.bindShapeMatrix = newId<Data>();
        const auto linked = rttr::type::get<MeshObject>().get_property("linked_objects");
        source.fieldsTopology.max_load_factor(0.5f);
        source.fieldsTopology[linked] =
            std::vector<BehaviourFieldMetadata>{{"hip", false}, {"knee", true}, {"", false}};
    }
};

TEST_F(CloneFixture, CloneIsDeepAndOfTheSameClass) {
    const auto copy = clone(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_type(), source.get_type());
    const auto& mesh = dynamic_cast<const MeshObject&>(*copy);
    EXPECT_EQ(mesh.linked_objects, source.linked_objects);
    EXPECT_NE(mesh.linked_objects.data(), source.linked_objects.data());
    EXPECT_EQ(mesh.bindShapeMatrix, source.bindShapeMatrix);
    EXPECT_EQ(mesh.id, source.id);
    EXPECT_EQ(mesh.objectId, source.objectId);
    EXPECT_TRUE(mesh.hidden);
    EXPECT_EQ(mesh.fieldsTopology, source.fieldsTopology);
    EXPECT_FLOAT_EQ(mesh.fieldsTopology.max_load_factor(), 0.5f);

    auto& mutableCopy = dynamic_cast<MeshObject&>(*copy);
    mutableCopy.linked_objects.push_back(newId<ModelObject>());
    mutableCopy.linked_objects[0] = newId<ModelObject>();
    EXPECT_EQ(source.linked_objects.size(), 3u);
    EXPECT_NE(source.linked_objects[0], mutableCopy.linked_objects[0]);
}

TEST(BehaviourTest, ListPropertiesAreReadByPointerWithoutCopies) {
    MeshObject first;
    MeshObject second;
    first.linked_objects = {newId<ModelObject>(), newId<ModelObject>()};
    const auto property = rttr::type::get<MeshObject>().get_property("linked_objects");
    using List = std::vector<common::GenericId<ModelObject>>;
    ASSERT_EQ(property.get_type(), rttr::type::get<List*>());

    const auto read1 = property.get_value(first);
    const auto read2 = property.get_value(first);
    EXPECT_EQ(read1.get_value<List*>(), &first.linked_objects);
    EXPECT_EQ(read2.get_value<List*>(), &first.linked_objects);

    ASSERT_TRUE(property.set_value(second, read1));
    EXPECT_EQ(second.linked_objects, first.linked_objects);
    second.linked_objects.pop_back();
    EXPECT_EQ(first.linked_objects.size(), 2u);
}

TEST(BehaviourTest, FieldPropertyHashIsTheNameHash) {
    const RttrFieldPropertyHash hash;
    const auto property = rttr::type::get<Basic>().get_property("parent");
    EXPECT_EQ(hash(property), std::hash<std::string_view>{}("parent"));
    EXPECT_EQ(hash(rttr::type::get<Basic>().get_property("no_such_property")), 0u);
}

}  // namespace

namespace {

// The registry is complete once the library is loaded: threads only read it.
TEST(BehaviourTest, ThreadsCreateAndCloneConcurrently) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&failures] {
            for (int i = 0; i < 200; ++i) {
                auto created = createBehaviour(i % 2 == 0 ? "MeshObject" : "TechnicalLinks");
                if (!created) ++failures;
                auto copy = created ? clone(*created) : nullptr;
                if (!copy || copy->get_type() != created->get_type()) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
