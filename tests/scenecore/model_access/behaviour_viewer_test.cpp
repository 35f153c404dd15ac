#include "domain/scene/model/base_editor_viewers/behaviour_viewer.h"

#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/model/behaviour_container.h"
#include "error_case.h"
#include "scenecore/support/probe_behaviours.h"
#include "small_scene.h"

namespace {

using namespace model_access_test;
using Impl = BehaviourViewerBaseImpl;

// The small scene with a Probe on arm: its links range split into the fields "left", an
// unnamed one and "right"; its label aliased "caption".
struct ProbeScene : SmallScene {
    BehaviourId probe;
    DataId sample = newId<DataId>();
    ObjectId other = newId<ObjectId>();

    ProbeScene() {
        auto created = std::make_unique<Probe>();
        created->label = "probe";
        created->raw = sample;
        created->targets = {arm, hand};
        created->links = {armBasic, handBasic, {}};
        EXPECT_TRUE(defineBehaviourFields(*created, "links", {"left", "", "right"}));
        EXPECT_TRUE(setBehaviourPropertyAlias(*created, "label", "caption"));
        probe = addBehaviour(arm, std::move(created));
    }
    BehaviourViewer viewer() const { return BehaviourViewer(topology); }
};

std::string rttrName(const rttr::type& type) {
    return type.get_name().to_string();
}

using ErrorCase = model_access_test::ErrorCase<ProbeScene>;
class BehaviourViewerErrorTest : public testing::TestWithParam<ErrorCase> {};

const BehaviourId unknown(Guid::generateGuidByName("unknown behaviour"));

TEST_P(BehaviourViewerErrorTest, FailsWithTheFixedText) {
    expectFixedFailure(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, BehaviourViewerErrorTest,
    testing::Values(
        ErrorCase{"GetBehaviour", [](const ProbeScene& s) { Impl::getBehaviour(s.topology, unknown); },
                  [](const ProbeScene&) { return fmt::format("Behaviour with id {} doesn't exist", unknown); }},
        ErrorCase{"BehaviourName", [](const ProbeScene& s) { s.viewer().getBehaviourName(unknown); },
                  [](const ProbeScene&) { return fmt::format("Behaviour with id {} doesn't exist", unknown); }},
        ErrorCase{"IsHidden", [](const ProbeScene& s) { s.viewer().isHidden(unknown); },
                  [](const ProbeScene&) { return fmt::format("Behaviour with id: {} doesn't exist", unknown); }},
        ErrorCase{"PropertyNames", [](const ProbeScene& s) { s.viewer().getBehavioursPropertyNames(unknown); },
                  [](const ProbeScene&) { return fmt::format("Behaviour with id: {} doesn't exist", unknown); }},
        ErrorCase{"BehaviourIdOfMissingClass", [](const ProbeScene& s) { s.viewer().behaviourId(s.bare, "Basic"); },
                  [](const ProbeScene&) { return std::string("Behavior with type Basic not found."); }},
        ErrorCase{"UnregisteredTypeName", [](const ProbeScene& s) { s.viewer().getBehaviourByName(s.arm, "Nope"); },
                  [](const ProbeScene&) { return std::string("Type with name: Nope does not exists"); }, true},
        ErrorCase{"TypeWithoutTypeId", [](const ProbeScene& s) { s.viewer().getBehaviours(std::string("Unmarked")); },
                  [](const ProbeScene&) {
                      return std::string("Type with name: Unmarked has wrong registration with metadata");
                  },
                  true},
        ErrorCase{"UnknownPublicName", [](const ProbeScene& s) { s.viewer().getPropertyType(s.probe, "links"); },
                  [](const ProbeScene& s) {
                      return fmt::format("Behaviour with id: {} doesn't have a property with name links", s.probe);
                  }},
        ErrorCase{"UnknownBehaviourType", [](const ProbeScene&) { Impl::getBehaviourDataSubtype("Nope", "gain"); },
                  [](const ProbeScene&) { return std::string("Behaviour type Nope doesn't exist"); }},
        ErrorCase{
            "NotABehaviourType",
            [](const ProbeScene&) { Impl::getBehaviourDataSubtype(rttrName(rttr::type::get<std::string>()), "x"); },
            [](const ProbeScene&) {
                return fmt::format("Type {} is not derived from Behaviour", rttrName(rttr::type::get<std::string>()));
            }},
        ErrorCase{"UnknownProperty", [](const ProbeScene&) { Impl::getBehaviourSettingSubtype("Probe", "nope"); },
                  [](const ProbeScene&) {
                      return std::string("Property with name nope doesn't exist in behaviour type Probe");
                  }},
        ErrorCase{"DataSubtypeOfSetting", [](const ProbeScene&) { Impl::getBehaviourDataSubtype("Probe", "active"); },
                  [](const ProbeScene&) {
                      return std::string("Property with name active in behaviour type Probe is not of data type");
                  }},
        ErrorCase{"SettingDefaultOfData",
                  [](const ProbeScene&) { Impl::getBehaviourSettingDefaultValue("Probe", "gain"); },
                  [](const ProbeScene&) {
                      return std::string("Property with name gain in behaviour type Probe is not of setting type");
                  }},
        ErrorCase{"ReferenceSubtypeOfObject",
                  [](const ProbeScene& s) { s.viewer().getBehaviourReferenceSubtype(s.probe, "target"); },
                  [](const ProbeScene&) {
                      return std::string("Property with name target in behaviour type Probe is not of behaviour type");
                  }},
        ErrorCase{"StringOfData", [](const ProbeScene& s) { s.viewer().getBehaviourString(s.probe, "gain"); },
                  [](const ProbeScene&) {
                      return fmt::format("Property with name: gain isn't {}, it should be {}",
                                         rttrName(rttr::type::get<b::DataId>()),
                                         rttrName(rttr::type::get<std::string>()));
                  }},
        ErrorCase{"FieldAsRange", [](const ProbeScene& s) { s.viewer().getBehaviourReferenceRange(s.probe, "left"); },
                  [](const ProbeScene&) {
                      return fmt::format("Property with name: left isn't {}, it should be {}",
                                         rttrName(rttr::type::get<b::BehaviourId>()),
                                         rttrName(rttr::type::get<b::BehaviourIdList*>()));
                  }},
        ErrorCase{"FieldOfAnotherKind", [](const ProbeScene& s) { s.viewer().getBehaviourObject(s.probe, "right"); },
                  [](const ProbeScene&) {
                      return fmt::format("Property with name: right isn't {}, it should be {}",
                                         rttrName(rttr::type::get<b::BehaviourIdList*>()),
                                         rttrName(rttr::type::get<b::ObjectIdList*>()));
                  }}),
    CaseName());

TEST(BehaviourViewerTest, TypeNames) {
    EXPECT_TRUE(Impl::isValidBehaviourType("Basic"));
    EXPECT_TRUE(Impl::isValidBehaviourType("Probe"));
    EXPECT_FALSE(Impl::isValidBehaviourType(rttrName(rttr::type::get<std::string>())));
    EXPECT_FALSE(Impl::isValidBehaviourType("Nope"));
    EXPECT_EQ(Impl::getTypeIndex("Probe"), std::type_index(typeid(Probe)));
}

TEST(BehaviourViewerTest, FindsByIdOwnerClassAndParent) {
    const ProbeScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getBehaviourName(s.probe), "Probe");
    EXPECT_FALSE(viewer.isHidden(s.probe));
    EXPECT_EQ(viewer.behaviourId(s.arm, "Probe"), s.probe);
    EXPECT_EQ(viewer.getBehaviourByName(s.arm, "Basic"), s.armBasic);
    EXPECT_TRUE(viewer.getBehaviourByName(s.bare, "Basic").isNull());
    EXPECT_EQ(viewer.getBehavioursByName(s.hand, "Basic"), std::vector<BehaviourId>{s.handBasic});
    EXPECT_EQ(viewer.getBehaviours(std::string("Basic")).size(), 2u);
    EXPECT_EQ(viewer.getBehaviours(s.arm).size(), 2u);
    EXPECT_EQ(viewer.getChildren(s.arm), std::vector<BehaviourId>{s.handBasic});
    // The null parent collects the top-level Basic behaviours and everything that is not a Basic.
    auto topLevel = viewer.getChildren(ObjectId());
    std::sort(topLevel.begin(), topLevel.end());
    auto expected = std::vector<BehaviourId>{s.armBasic, s.probe};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(topLevel, expected);
}

TEST(BehaviourViewerTest, ParentsAlongTheBasicChain) {
    ProbeScene s;
    const auto wrist = s.addObject("wrist");
    s.addBasic(wrist, s.hand);
    EXPECT_EQ(Impl::getParents(s.topology, wrist), (std::unordered_set<ObjectId>{s.hand, s.arm}));
    EXPECT_TRUE(Impl::getParents(s.topology, s.bare).empty());
    // A cycle of parents ends the walk.
    const auto loopA = s.addObject("loopA");
    const auto loopB = s.addObject("loopB");
    s.addBasic(loopA, loopB);
    s.addBasic(loopB, loopA);
    EXPECT_EQ(Impl::getParents(s.topology, loopA), std::unordered_set<ObjectId>{loopB});
}

TEST(BehaviourViewerTest, PublicNamesListAliasesAndFieldsNotSplitRanges) {
    const ProbeScene s;
    const auto names = s.viewer().getBehavioursPropertyNames(s.probe);
    const std::vector<std::string> expected{"label",  "caption",  "anchor", "asset",  "gain",    "raw",
                                            "active", "level",    "base",   "target", "anchors", "assets",
                                            "points", "switches", "left",   "right",  "targets"};
    EXPECT_EQ(names, expected);
}

TEST(BehaviourViewerTest, PropertyTypesByPublicName) {
    const ProbeScene s;
    const auto viewer = s.viewer();
    const std::vector<std::pair<std::string, PropertyType>> table{
        {"label", PropertyType::StringType},
        {"caption", PropertyType::StringType},
        {"anchor", PropertyType::Undefined},
        {"asset", PropertyType::AssetType},
        {"gain", PropertyType::DataType},
        {"raw", PropertyType::DataType},
        {"active", PropertyType::SettingType},
        {"base", PropertyType::BehaviourType},
        {"target", PropertyType::ObjectType},
        {"anchors", PropertyType::Undefined},
        {"assets", PropertyType::AssetRangeType},
        {"points", PropertyType::DataRangeType},
        {"switches", PropertyType::SettingRangeType},
        {"targets", PropertyType::ObjectRangeType},
        {"left", PropertyType::BehaviourType},
    };
    for (const auto& [name, type] : table) {
        EXPECT_EQ(viewer.getPropertyType(s.probe, name), type) << name;
    }
    EXPECT_TRUE(Impl::isRangeType(s.topology, s.probe, "targets"));
    EXPECT_FALSE(Impl::isRangeType(s.topology, s.probe, "left"));
}

TEST(BehaviourViewerTest, SubtypesAndDefaults) {
    const ProbeScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getBehaviourDataSubtype(s.probe, "gain"), "float");
    EXPECT_EQ(viewer.getBehaviourDataSubtype(s.probe, "raw"), "");
    EXPECT_EQ(Impl::getBehaviourDataSubtype("Probe", "points"), "Vector3f");
    EXPECT_EQ(Impl::getBehaviourDataSubtype("Basic", "visibility"), "int");
    EXPECT_EQ(viewer.getBehaviourSettingSubtype(s.probe, "active"), "bool");
    EXPECT_EQ(viewer.getBehaviourSettingSubtype(s.probe, "level"), "int");
    EXPECT_EQ(viewer.getBehaviourReferenceSubtype(s.probe, "base"), "Basic");
    EXPECT_EQ(viewer.getBehaviourReferenceSubtype(s.probe, "right"), "");
    const auto gain = viewer.getBehaviourDataDefaultValue(s.probe, "gain");
    ASSERT_TRUE(gain.has_value());
    EXPECT_EQ(std::get<float>(*gain), 1.0f);
    EXPECT_FALSE(viewer.getBehaviourDataDefaultValue(s.probe, "raw").has_value());
    EXPECT_EQ(viewer.getBehaviourSettingDefaultValue(s.probe, "active"), std::optional<Setting::Value>(true));
    EXPECT_EQ(viewer.getBehaviourSettingDefaultValue(s.probe, "level"), std::optional<Setting::Value>(std::int8_t{0}));
}

TEST(BehaviourViewerTest, TypedValuesOfPropertiesAndFields) {
    ProbeScene s;
    const auto viewer = s.viewer();
    EXPECT_EQ(viewer.getBehaviourString(s.probe, "caption"), "probe");
    EXPECT_EQ(viewer.getBehaviourData(s.probe, "raw"), s.sample);
    EXPECT_EQ(viewer.getBehaviourObjectsRange(s.probe, "targets"), (std::vector<ObjectId>{s.arm, s.hand}));
    EXPECT_EQ(viewer.getBehaviourReference(s.probe, "right"), BehaviourId());
    EXPECT_EQ(viewer.getBehaviourReference(s.probe, "left"), s.armBasic);
    EXPECT_TRUE(viewer.getBehaviourSettingsRange(s.probe, "switches").empty());
    EXPECT_TRUE(viewer.getBehaviourAsset(s.probe, "asset").isNull());

    // A field past the end of its range.
    auto& byId = s.topology.behaviours().get<domain::index::byId>();
    s.topology.behaviours().modify(
        byId.find(s.probe), [](detail::BehaviourPtr& holder) { static_cast<Probe&>(holder.detach()).links.resize(1); });
    try {
        viewer.getBehaviourReference(s.probe, "right");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Property with name: right has no element with index 2");
    }
}

TEST(BehaviourViewerTest, FieldMetadataQueries) {
    ProbeScene s;
    const auto viewer = s.viewer();
    EXPECT_TRUE(viewer.hasBehaviourFieldsTopology(s.probe));
    EXPECT_FALSE(viewer.hasBehaviourFieldsTopology(s.armBasic));
    EXPECT_FALSE(viewer.isBehaviourFieldHidden(s.probe, "left"));
    EXPECT_THROW(viewer.hasBehaviourFieldsTopology(unknown), std::runtime_error);
}

}  // namespace
