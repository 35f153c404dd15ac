#include <gtest/gtest.h>

#include "domain/scene/layers/animation_setting_value.h"
#include "domain/scene/layers/editors_subfunctions.h"
#include "domain/scene/model/access/setting_value.h"
#include "domain/scene/model/setting_container.h"
#include "small_scene.h"

namespace {

using namespace model_access_test;
namespace subfunctions = domain::scene::model::editors_subfunctions;
using Bytes = std::vector<std::byte>;

// The small scene's layer with a cycle, so that cycle intervals are kept in step too.
struct SlotScene : SmallScene {
    SlotScene() {
        domain::scene::layers::Cycle cycle;
        cycle.first_active_frame_index = 10;
        cycle.last_active_frame_index = 14;
        cycle.following_interval.settingsValues[0] = {std::byte{1}, std::byte{2}};
        layer().cycles.push_back(cycle);
    }

    const Setting& record(const SettingId& id) const {
        return *topology.settings().get<domain::index::byId>().find(id);
    }
    // Every settings table of the layer, in the order keys, intervals, cycle intervals.
    std::vector<const domain::scene::layers::SettingsValues*> tables() {
        std::vector<const domain::scene::layers::SettingsValues*> all;
        for (auto& [frame, section] : layer().sections) all.push_back(&section.key.settingsValues);
        for (auto& [frame, section] : layer().sections) all.push_back(&section.interval.settingsValues);
        for (auto& cycle : layer().cycles) all.push_back(&cycle.following_interval.settingsValues);
        return all;
    }
    // arm's bytes in each table.
    std::vector<Bytes> armBytes() {
        std::vector<Bytes> bytes;
        for (const auto* table : tables()) {
            auto found = table->find(0);
            bytes.push_back(found == table->end() ? Bytes{} : found->second);
        }
        return bytes;
    }
    // Adds an Animation setting of arm the way an editor does.
    SettingId addArmSetting(std::string name, std::uint64_t type, const Setting::Value* value) {
        Setting setting;
        setting.id = newId<SettingId>();
        setting.objectId = arm;
        setting.name = std::move(name);
        setting.mode = Setting::Mode::Animation;
        setting.type = type;
        const auto& stored = *topology.settings().insert(setting).first;
        subfunctions::addAnimationSettingToLayer(topology, stored, layer(), value);
        return setting.id;
    }
    // Deletes a setting the way an editor does: bytes first, then the record.
    void deleteSetting(const SettingId& id) {
        subfunctions::deleteAnimationSettingFromLayer(topology, record(id), layer());
        auto& byId = topology.settings().get<domain::index::byId>();
        topology.settings().erase(byId.find(id));
    }
};

const std::byte b0{0}, b1{1}, b2{2}, b4{4}, b7{7};

TEST(SettingSlotsTest, RanksAndBucketSize) {
    SlotScene s;
    EXPECT_EQ(subfunctions::getAnimationSettingsBucketSize(s.topology, s.arm), 2u);
    EXPECT_EQ(subfunctions::getAnimationSettingsBucketSize(s.topology, s.bare), 0u);
    EXPECT_EQ(subfunctions::getAnimationSettingRanks(s.topology, s.record(s.mode)),
              std::make_pair(0, std::uint64_t{1}));
    EXPECT_EQ(subfunctions::getAnimationSettingRanks(s.topology, s.record(s.flag)),
              std::make_pair(1, std::uint64_t{0}));
}

TEST(SettingSlotsTest, AddingWritesTheValueInEveryKeyAndInterval) {
    SlotScene s;
    const Setting::Value three(std::int8_t{3});
    const auto added = s.addArmSetting("gear", 1, &three);
    const std::byte b3{3};
    // Keys 0 and 10, intervals 0 and 10, the cycle's interval.
    EXPECT_EQ(s.armBytes(), (std::vector<Bytes>{{b0, b0, b3}, {b1, b7, b3}, {b0, b4, b3}, {b0, b0, b3}, {b1, b2, b3}}));
    EXPECT_EQ(domain::scene::model::access::setting_value::get(added, 12, s.topology, s.layers), three);
    s.addArmSetting("plain", 0, nullptr);
    for (const auto& bytes : s.armBytes()) {
        ASSERT_EQ(bytes.size(), 4u);
        EXPECT_EQ(bytes[2], b3);
        EXPECT_EQ(bytes[3], b0);
    }
}

TEST(SettingSlotsTest, AddingResizesToExactlyTheBucket) {
    SlotScene s;
    s.layer().sections.at(0).key.settingsValues.at(0) = {b1, b1, b1, b1, b1};
    s.layer().sections.at(10).interval.settingsValues.erase(0);
    s.addArmSetting("third", 0, nullptr);
    const auto bytes = s.armBytes();
    EXPECT_EQ(bytes[0], (Bytes{b1, b1, b0}));
    EXPECT_EQ(bytes[3], (Bytes{b0, b0, b0}));
}

TEST(SettingSlotsTest, DeletingTheFirstMovesTheOthersDown) {
    SlotScene s;
    const Setting::Value third(true);
    s.addArmSetting("third", 0, &third);
    s.deleteSetting(s.on);
    EXPECT_EQ(s.armBytes(), (std::vector<Bytes>{{b0, b1}, {b7, b1}, {b4, b1}, {b0, b1}, {b2, b1}}));
    // The ranks and bytes still agree.
    EXPECT_EQ(domain::scene::model::access::setting_value::get(s.mode, 10, s.topology, s.layers),
              Setting::Value(std::int8_t{7}));
}

TEST(SettingSlotsTest, DeletingTheOnlySettingRemovesTheObjectEntry) {
    SlotScene s;
    s.deleteSetting(s.flag);
    for (const auto* table : s.tables()) {
        EXPECT_FALSE(table->contains(1));
    }
    // arm's entries are untouched.
    EXPECT_EQ(s.armBytes()[1], (Bytes{b1, b7}));
}

TEST(SettingSlotsTest, TablesWithoutTheSlotAreLeftAlone) {
    SlotScene s;
    s.layer().sections.at(0).key.settingsValues.at(0) = {b1};
    s.layer().sections.at(10).key.settingsValues.erase(0);
    s.deleteSetting(s.mode);
    const auto bytes = s.armBytes();
    EXPECT_EQ(bytes[0], (Bytes{b1}));
    EXPECT_EQ(bytes[1], Bytes{});
    EXPECT_EQ(bytes[2], (Bytes{b0}));
}

}  // namespace
