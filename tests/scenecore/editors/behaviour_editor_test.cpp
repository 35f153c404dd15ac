#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <boost/signals2.hpp>
#include <gtest/gtest.h>
#include <rttr/type>

#include "common/zvk_exception.h"
#include "domain/scene/model/base_editor_viewers/behaviour_viewer_base_impl.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/behaviours/camera.h"
#include "domain/scene/model/behaviours/value_type_names.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/editor_scene.h"
#include "support/log_capture.h"

namespace {

using namespace scene_test;
using Impl = BehaviourEditorBaseImpl;
using detail::notifier_status;

// Counts the behaviour container's change reports while it lives.
struct BehaviourChanges {
    explicit BehaviourChanges(Topology& topology)
        : connection(topology.behaviours().signal().connect(
              [this](const detail::BehaviourPtr&, notifier_status status) { statuses.push_back(status); })) {}
    std::vector<notifier_status> statuses;
    boost::signals2::scoped_connection connection;
};

std::size_t warningsContaining(const vk_test::LogCapture& log, const std::string& text) {
    return std::count_if(log.records.begin(), log.records.end(), [&](const vk_test::LogRecord& record) {
        return record.level == el::Level::Warning && record.text.find(text) != std::string::npos;
    });
}

class BehaviourEditorTest : public ::testing::Test {
protected:
    EditorScene scene;
    BehaviourEditor editor = scene.behaviourEditor();
    const Gauge& gauge() const { return scene.gaugeRef(); }
};

TEST_F(BehaviourEditorTest, ObjectTypeNamesFollowTheRankTable) {
    struct Case {
        std::string start;                 // the object's type name before
        std::vector<std::string> classes;  // behaviours added in order
        std::string expected;
    };
    const std::vector<Case> cases{
        {"", {"Transform"}, "Transform"},
        {"", {"Transform", "MeshObject"}, "Mesh Object"},
        {"", {"Transform", "MeshObject", "Transform", "Basic"}, "Mesh Object"},
        {"", {"Joint", "Camera"}, "Joint"},
        {"", {"Dynamic"}, "Dynamic"},
        {"", {"Dynamic", "Clone"}, "Clone"},
        {"", {"Dynamic", "Clone", "Joint", "Dynamic"}, "Joint"},
        {"Rig Element", {"Point"}, "Rig Element"},
        {"", {"TechnicalLinks"}, "Rig Element"},
        {"", {"CollisionMaterial", "BoxView"}, "Box"},
        {"", {"Camera"}, "Camera Object"},
    };
    for (const auto& c : cases) {
        const ObjectId object = scene.addObject("thing");
        if (!c.start.empty()) {
            scene.topology.objects().modify(scene.topology.objects().get<domain::index::byId>().find(object),
                                            [&](ModelObject& o) { o.typeName = c.start; });
        }
        for (const auto& name : c.classes) editor.addBehaviour(object, name, newId<BehaviourId>());
        EXPECT_EQ(scene.object(object).typeName, c.expected) << c.classes.back();
    }
}

TEST_F(BehaviourEditorTest, TypeNameIsMirroredIntoTheBasicTypeData) {
    editor.addBehaviour(scene.arm, "Camera", newId<BehaviourId>());
    EXPECT_EQ(scene.object(scene.arm).typeName, "Camera Object");
    EXPECT_EQ(values<std::string>(scene.statics).at(0), "Camera Object");
}

TEST_F(BehaviourEditorTest, AddBehaviourByNameInsertsOneBehaviourAndReturnsItsId) {
    BehaviourChanges changes(scene.topology);
    const auto id = newId<BehaviourId>();
    EXPECT_EQ(editor.addBehaviour(scene.bare, "MeshObject", id), id);
    EXPECT_EQ(scene.behaviour(id).objectId, scene.bare);
    EXPECT_EQ(scene.behaviour(id).get_type().get_name(), "MeshObject");
    EXPECT_EQ(changes.statuses, std::vector<notifier_status>{notifier_status::inserted});
    EXPECT_EQ(scene.object(scene.bare).typeName, "Mesh Object");
}

TEST_F(BehaviourEditorTest, AddBehaviourRefusalsChangeNothing) {
    struct Case {
        ObjectId object;
        std::string type;
        BehaviourId id;
        std::string message;
    };
    const auto missing = newId<ObjectId>();
    const std::vector<Case> cases{
        {{}, "NoSuchClass", newId<BehaviourId>(), "addBehaviour: can not create behaviour to object with null id"},
        {scene.bare, "NoSuchClass", newId<BehaviourId>(), "addBehaviour: behaviour type NoSuchClass does not exist"},
        {scene.bare, "float", newId<BehaviourId>(), "addBehaviour: behaviour type float does not exist"},
        {missing, "Joint", newId<BehaviourId>(),
         fmt::format("addBehaviour: object with id {} does not exists", missing)},
        {scene.bare, "Joint", scene.gauge,
         fmt::format("addBehaviour: behaviour with id {} already exists", scene.gauge)},
    };
    for (const auto& c : cases) {
        BehaviourChanges changes(scene.topology);
        const auto before = scene.topology.behaviours().size();
        try {
            editor.addBehaviour(c.object, c.type, c.id);
            ADD_FAILURE() << "no refusal for " << c.message;
        } catch (const common::ZvkException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(scene.topology.behaviours().size(), before);
        EXPECT_TRUE(changes.statuses.empty());
        EXPECT_EQ(scene.object(scene.bare).typeName, "");
    }
    // The typed form refuses a taken id the same way, before the object's type changes.
    auto camera = std::make_unique<b::Camera>();
    camera->id = scene.gauge;
    EXPECT_THROW(editor.addBehaviour(scene.bare, std::move(camera)), common::ZvkException);
    EXPECT_EQ(scene.object(scene.bare).typeName, "");
    EXPECT_EQ(scene.behaviour(scene.gauge).get_type().get_name(), "Probe");
    const auto before = scene.topology.behaviours().size();
    EXPECT_THROW(editor.addBehaviour(newId<ObjectId>(), std::make_unique<b::Camera>()), common::ZvkException);
    EXPECT_EQ(scene.topology.behaviours().size(), before);
}

// A plain function, not an empty lambda: GCC 12 takes the copy of an empty lambda's buffer
// inside boost::function for a read of uninitialized memory.
void refuseChange(const detail::BehaviourPtr&, notifier_status) {
    throw std::runtime_error("observer refused");
}

TEST_F(BehaviourEditorTest, ExceptionsInsideAPropertyWriteAreLoggedAsWarnings) {
    vk_test::LogCapture log;
    boost::signals2::scoped_connection refusing = scene.topology.behaviours().signal().connect(&refuseChange);
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "gain", scene.mass));  // the write itself had succeeded
    EXPECT_FALSE(editor.addBehaviourDataToRange(scene.gauge, "gain", scene.mass));
    EXPECT_TRUE(editor.addBehaviourDataToRange(scene.gauge, "points", scene.position));
    ASSERT_EQ(warningsContaining(log, "observer refused"), 2u);
    const auto first = std::find_if(log.records.begin(), log.records.end(),
                                    [](const vk_test::LogRecord& r) { return r.text == "observer refused"; });
    EXPECT_EQ(first->function, "setData");
    EXPECT_EQ(std::next(first)->function, "pushDataRange");
}

TEST_F(BehaviourEditorTest, AddingWithoutDescriptionStorageIsRefused) {
    BehaviourEditor bare(scene.topology, scene.statics, scene.frames, scene.settingsBuffer, nullptr);
    EXPECT_THROW(bare.addBehaviour(scene.bare, "Joint", newId<BehaviourId>()), common::ZvkException);
    EXPECT_TRUE(BehaviourViewerBaseImpl::getBehaviours(scene.topology, scene.bare).empty());
}

TEST_F(BehaviourEditorTest, EditsNeverReachASnapshotSharingTheBehaviour) {
    const Topology snapshot(scene.topology);
    editor.editBehaviour(scene.gauge, [](Behaviour* behaviour) { static_cast<Gauge*>(behaviour)->label = "new"; });
    EXPECT_EQ(gauge().label, "new");
    EXPECT_EQ(static_cast<const Gauge&>(**snapshot.behaviours().get<domain::index::byId>().find(scene.gauge)).label,
              "");
    EXPECT_THROW(editor.editBehaviour(newId<BehaviourId>(), [](Behaviour*) {}), common::ZvkException);
}

TEST_F(BehaviourEditorTest, UnchangedBehavioursAreNeitherDetachedNorReported) {
    ASSERT_TRUE(editor.setBehaviourData(scene.gauge, "gain", scene.mass));
    ASSERT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"left", "right"}));
    const Topology snapshot(scene.topology);
    const Behaviour* shared = snapshot.behaviours().get<domain::index::byId>().find(scene.gauge)->get();
    BehaviourChanges changes(scene.topology);

    EXPECT_TRUE(editor.hideBehaviour(scene.gauge, false));
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "gain", scene.mass));
    EXPECT_TRUE(editor.setBehaviourFieldHidden(scene.gauge, "label", false));
    EXPECT_TRUE(editor.renameBehaviourField(scene.gauge, "left", "left"));
    EXPECT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"left", "right"}));
    EXPECT_TRUE(editor.eraseBehaviourDataFromRange(scene.gauge, "points", scene.position));
    EXPECT_TRUE(editor.setBehaviourModelObjectsToRange(scene.gauge, "anchors", {}) == false);
    EXPECT_FALSE(editor.setBehaviourPropertyAlias(scene.gauge, "label", "gain"));
    EXPECT_FALSE(editor.addBehaviourField(scene.gauge, "points", "x"));

    EXPECT_TRUE(changes.statuses.empty());
    EXPECT_EQ(&scene.behaviour(scene.gauge), shared);

    // A real change detaches only the scene's copy and reports it once.
    EXPECT_TRUE(editor.hideBehaviour(scene.gauge, true));
    EXPECT_EQ(changes.statuses, std::vector<notifier_status>{notifier_status::modified});
    EXPECT_NE(&scene.behaviour(scene.gauge), shared);
    EXPECT_FALSE(shared->hidden);
}

TEST_F(BehaviourEditorTest, FieldTopologyEditsAnswerAsTheFieldFunctions) {
    EXPECT_FALSE(editor.defineBehaviourFields(newId<BehaviourId>(), "targets", {"a"}));
    EXPECT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"left", "right"}));
    EXPECT_EQ(gauge().targets.size(), 2u);
    EXPECT_FALSE(editor.defineBehaviourFields(scene.gauge, "targets", {"label"}));
    EXPECT_TRUE(editor.setBehaviourPropertyAlias(scene.gauge, "label", "caption"));
    EXPECT_TRUE(editor.deleteBehaviourField(scene.gauge, "left"));
    EXPECT_EQ(gauge().targets.size(), 1u);
    EXPECT_TRUE(editor.clearBehaviourFieldsTopology(scene.gauge));
    EXPECT_FALSE(hasBehaviourFieldsTopology(gauge()));
}

TEST_F(BehaviourEditorTest, DataSettingAndReferenceWritesCheckTheirDest) {
    vk_test::LogCapture log;
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "gain", scene.mass));
    EXPECT_EQ(gauge().gain, scene.mass);

    EXPECT_FALSE(editor.setBehaviourData(scene.gauge, "gain", scene.position));
    EXPECT_EQ(gauge().gain, scene.mass);
    EXPECT_EQ(warningsContaining(log, "property of Probe and name gain is not valid"), 1u);
    const std::string vector3f = b::dataValueTypes()[3].get_name().to_string();
    EXPECT_EQ(warningsContaining(log, "isn't equal to " + vector3f), 1u) << log.records.back().text;

    log.records.clear();
    EXPECT_FALSE(editor.setBehaviourData(scene.gauge, "gain", newId<DataId>()));
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "gain", DataId()));
    EXPECT_TRUE(gauge().gain.isNull());
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "raw", scene.position));  // no "dest": any data

    EXPECT_TRUE(editor.setBehaviourSetting(scene.gauge, "active", scene.locked));
    EXPECT_FALSE(editor.setBehaviourSetting(scene.gauge, "active", scene.mode));
    EXPECT_TRUE(editor.setBehaviourSetting(scene.gauge, "level", scene.mode));
    EXPECT_FALSE(editor.setBehaviourData(scene.gauge, "active", scene.mass));  // another id kind

    EXPECT_TRUE(editor.setBehaviourReference(scene.gauge, "base", scene.handBasic));
    EXPECT_FALSE(editor.setBehaviourReference(scene.gauge, "base", scene.gauge));
    EXPECT_EQ(gauge().base, scene.handBasic);

    EXPECT_FALSE(editor.setBehaviourString(scene.gauge, "gain", "text"));
    EXPECT_TRUE(editor.setBehaviourString(scene.gauge, "label", "text"));
    EXPECT_FALSE(editor.setBehaviourString(scene.gauge, "Label", "other"));
    EXPECT_FALSE(editor.setBehaviourData(newId<BehaviourId>(), "gain", scene.mass));
}

TEST_F(BehaviourEditorTest, SettingFunctionOutputsCheckByTheirParameterKind) {
    domain::hierarchy_update::SettingFunction function;
    function.id = Guid::generateGuid();
    const auto flagOut = newId<SettingId>();
    const auto countOut = newId<SettingId>();
    function.outputs = {{"flag", 0, -1}, {"count", 1, -1}};
    function.output_ids = {flagOut.guid(), countOut.guid()};
    scene.topology.hierarchyUpdate().setting_functions.insert(function);

    EXPECT_TRUE(editor.setBehaviourSetting(scene.gauge, "active", flagOut));
    EXPECT_FALSE(editor.setBehaviourSetting(scene.gauge, "active", countOut));
    EXPECT_TRUE(editor.setBehaviourSetting(scene.gauge, "level", countOut));
}

TEST_F(BehaviourEditorTest, ParentsNeverFormACycle) {
    vk_test::LogCapture log;
    // hand's parent is arm: arm under hand, or arm under itself, would close a cycle.
    EXPECT_FALSE(editor.setBehaviourModelObject(scene.armBasic, "parent", scene.hand));
    EXPECT_FALSE(editor.setBehaviourModelObject(scene.armBasic, "parent", scene.arm));
    EXPECT_EQ(warningsContaining(log, "can not be the parent of object"), 2u);
    EXPECT_TRUE(BehaviourViewerBaseImpl::getParents(scene.topology, scene.arm).empty());

    EXPECT_TRUE(editor.setBehaviourModelObject(scene.armBasic, "parent", scene.bare));
    EXPECT_TRUE(editor.setBehaviourModelObject(scene.handBasic, "parent", scene.bare));
    EXPECT_TRUE(editor.setBehaviourModelObject(scene.gauge, "target", scene.arm));  // not a parent link

    // A cycle already in a file still ends the walk up the parents.
    editor.editBehaviour(scene.armBasic, [&](Behaviour* basic) { static_cast<b::Basic*>(basic)->parent = scene.hand; });
    editor.editBehaviour(scene.handBasic, [&](Behaviour* basic) { static_cast<b::Basic*>(basic)->parent = scene.arm; });
    EXPECT_EQ(BehaviourViewerBaseImpl::getParents(scene.topology, scene.arm),
              (std::unordered_set<ObjectId>{scene.hand}));
}

TEST_F(BehaviourEditorTest, RangeEditsInFieldMode) {
    ASSERT_TRUE(editor.defineBehaviourFields(scene.gauge, "points", {"x", "y"}));
    ASSERT_EQ(gauge().points.size(), 2u);
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "y", scene.position));
    EXPECT_EQ(gauge().points[1], scene.position);
    EXPECT_TRUE(gauge().points[0].isNull());
    EXPECT_FALSE(editor.setBehaviourData(scene.gauge, "x", scene.mass));  // float into a Vector3f range

    // The range's own name no longer resolves in field mode.
    EXPECT_FALSE(editor.addBehaviourDataToRange(scene.gauge, "points", scene.position));
    EXPECT_TRUE(editor.useBehaviourPropertyAsRange(scene.gauge, "points"));
    EXPECT_TRUE(editor.defineBehaviourFields(scene.gauge, "points", {"x", "y"}));
    // Range edits address the whole range by name; an element name is refused.
    EXPECT_FALSE(editor.eraseBehaviourDataFromRange(scene.gauge, "y", scene.position));
    EXPECT_EQ(gauge().points.size(), 2u);
}

TEST_F(BehaviourEditorTest, RangeAppendsMakeFieldsAndElementsDiffer) {
    ASSERT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"left", "right"}));
    ASSERT_TRUE(editor.setBehaviourPropertyAlias(scene.gauge, "switches", "toggles"));
    EXPECT_TRUE(editor.addBehaviourSettingToRange(scene.gauge, "toggles", scene.locked));
    EXPECT_TRUE(editor.addBehaviourSettingToRange(scene.gauge, "switches", scene.locked));
    EXPECT_EQ(gauge().switches, (std::vector<SettingId>{scene.locked, scene.locked}));

    // A plain list takes duplicates and nulls; erase removes every copy.
    EXPECT_TRUE(editor.addBehaviourModelObjectToRange(scene.gauge, "targets", scene.arm) == false);
    EXPECT_TRUE(editor.useBehaviourPropertyAsRange(scene.gauge, "targets"));
    EXPECT_TRUE(editor.addBehaviourModelObjectToRange(scene.gauge, "targets", scene.arm));
    EXPECT_EQ(gauge().targets.size(), 3u);
    EXPECT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"a", "b", "c"}));
    EXPECT_TRUE(editor.addBehaviourModelObjectToRange(scene.gauge, "targets", scene.hand) == false);
    EXPECT_TRUE(editor.useBehaviourPropertyAsRange(scene.gauge, "targets"));
    EXPECT_TRUE(editor.addBehaviourModelObjectToRange(scene.gauge, "targets", scene.hand));
    EXPECT_TRUE(editor.defineBehaviourFields(scene.gauge, "targets", {"a", "b", "c", "d"}));
    EXPECT_TRUE(editor.addBehaviourModelObjectToRange(scene.gauge, "targets", scene.hand) == false);

    // Element writes refuse while the range and its fields differ in length.
    ASSERT_TRUE(editor.defineBehaviourFields(scene.gauge, "points", {"x"}));
    ASSERT_TRUE(editor.setBehaviourDataToRange(scene.gauge, "points", {}) == false);
    EXPECT_TRUE(editor.setBehaviourData(scene.gauge, "x", scene.position));

    EXPECT_TRUE(editor.eraseBehaviourModelObjectFromRange(scene.gauge, "targets", ObjectId()) == false);
    EXPECT_TRUE(editor.useBehaviourPropertyAsRange(scene.gauge, "targets"));
    EXPECT_TRUE(editor.eraseBehaviourModelObjectFromRange(scene.gauge, "targets", ObjectId()));
    EXPECT_EQ(gauge().targets, (std::vector<ObjectId>{scene.arm, scene.hand}));
}

// Fields of a single-value property come only from a crafted file; the value must never be
// read as a range.
TEST_F(BehaviourEditorTest, FieldsOfASingleValuePropertyAreRefusedWithAClearError) {
    const std::vector<std::string> properties{"label", "anchor", "asset", "raw", "active", "base", "target"};
    editor.editBehaviour(scene.gauge, [&](Behaviour* gauge) {
        for (const auto& name : properties) {
            gauge->fieldsTopology.emplace(gauge->get_type().get_property(name),
                                          std::vector<BehaviourFieldMetadata>{{"f_" + name, false}});
        }
    });
    const auto values = [&] {
        const Gauge& g = gauge();
        return std::make_tuple(g.label, g.anchor, g.asset, g.raw, g.active, g.base, g.target);
    };
    const auto before = values();
    const auto asset = newId<b::AssetId>();
    struct Case {
        std::string property;
        std::function<bool()> typedWrite;
        std::string text;
    };
    const std::vector<Case> cases{
        {"label", [&] { return editor.setBehaviourString(scene.gauge, "f_label", "x"); }, "x"},
        {"anchor", nullptr, to_string(Guid::generateGuid())},
        {"asset", [&] { return editor.setBehaviourAsset(scene.gauge, "f_asset", asset); }, to_string(asset)},
        {"raw", [&] { return editor.setBehaviourData(scene.gauge, "f_raw", scene.mass); }, to_string(scene.mass)},
        {"active", [&] { return editor.setBehaviourSetting(scene.gauge, "f_active", scene.locked); },
         to_string(scene.locked)},
        {"base", [&] { return editor.setBehaviourReference(scene.gauge, "f_base", scene.armBasic); },
         to_string(scene.armBasic)},
        {"target", [&] { return editor.setBehaviourModelObject(scene.gauge, "f_target", scene.arm); },
         to_string(scene.arm)},
    };
    for (const auto& c : cases) {
        const std::string message = fmt::format(
            "field f_{} of Probe names an element of property {}, which is not a range", c.property, c.property);
        vk_test::LogCapture log;
        if (c.typedWrite) {
            EXPECT_FALSE(c.typedWrite()) << c.property;
            EXPECT_EQ(warningsContaining(log, message), 1u) << c.property;
        }
        try {
            editor.setBehaviourFieldValue(scene.gauge, "f_" + c.property, c.text);
            ADD_FAILURE() << "no error for " << c.property;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    EXPECT_TRUE(values() == before);
}

TEST_F(BehaviourEditorTest, RangeReplaceChecksEveryIdFirst) {
    EXPECT_TRUE(editor.setBehaviourSettingsToRange(scene.gauge, "switches", {scene.locked, scene.mode}));
    ASSERT_TRUE(editor.defineBehaviourFields(scene.gauge, "links", {"first"}));
    EXPECT_TRUE(editor.setBehaviourReferencesToRange(scene.gauge, "base", {scene.armBasic}) == false);
    EXPECT_TRUE(editor.setBehaviourDataToRange(scene.gauge, "points", {scene.position, DataId()}));
    EXPECT_FALSE(editor.setBehaviourDataToRange(scene.gauge, "points", {scene.position, scene.mass}));
    EXPECT_EQ(gauge().points.size(), 2u);
    EXPECT_FALSE(editor.setBehaviourDataToRange(scene.gauge, "gain", {scene.mass}));  // a single id
    EXPECT_EQ(gauge().switches, (std::vector<SettingId>{scene.locked, scene.mode}));
}

TEST_F(BehaviourEditorTest, EraseReportsAMissingBehaviourInTheLog) {
    vk_test::LogCapture log;
    const auto missing = newId<BehaviourId>();
    EXPECT_FALSE(editor.eraseBehaviourDataFromRange(missing, "points", scene.position));
    EXPECT_EQ(warningsContaining(log, fmt::format("Behaviour with id {} doesn't exist", missing)), 1u);
    EXPECT_FALSE(editor.eraseBehaviourDataFromRange(scene.gauge, "points", DataId()));
}

TEST_F(BehaviourEditorTest, FieldValuesFromText) {
    const std::string massText = fmt::format("{}", scene.mass);
    EXPECT_TRUE(editor.setBehaviourFieldValue(scene.gauge, "gain", massText));
    EXPECT_EQ(gauge().gain, scene.mass);
    EXPECT_TRUE(editor.setBehaviourFieldValue(scene.gauge, "label", "words"));
    EXPECT_EQ(gauge().label, "words");
    EXPECT_FALSE(editor.setBehaviourFieldValue(scene.gauge, "anchor", fmt::format("{}", Guid::generateGuid())));
    EXPECT_ANY_THROW(editor.setBehaviourFieldValue(scene.gauge, "gain", "not an id"));

    const std::string positionText = fmt::format("{}", scene.position);
    EXPECT_TRUE(editor.setBehaviourFieldValue(scene.gauge, "points", positionText));
    EXPECT_FALSE(editor.setBehaviourFieldValue(scene.gauge, "points", positionText));
    EXPECT_EQ(gauge().points.size(), 1u);

    ASSERT_TRUE(editor.setBehaviourPropertyAlias(scene.gauge, "points", "spots"));
    EXPECT_TRUE(editor.eraseFromBehaviourFromRange(scene.gauge, "spots", positionText));
    EXPECT_TRUE(gauge().points.empty());
    EXPECT_FALSE(editor.eraseFromBehaviourFromRange(scene.gauge, "assets", positionText));
}

}  // namespace
