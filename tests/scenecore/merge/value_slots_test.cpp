#include "domain/scene/merge/value_slots.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/model/data_value_storage.h"

namespace merge_test {
namespace {

using domain::scene::ValueSlots;
using domain::scene::model::Data_value_storage;
using domain::scene::model::values;

using Slot = std::pair<std::size_t, std::size_t>;

constexpr std::uint64_t kFloat = 2;
constexpr std::uint64_t kVector = 3;

struct Case {
    std::string name;
    std::vector<Slot> slots;
    // Sizes of the target frame before, of the shaped frame, and of the base when given.
    std::size_t before;
    std::size_t shaped;
    std::optional<std::size_t> base;
};

// A frame of size values of each type, numbered from first.
Data_value_storage numbered(std::size_t size, float first) {
    Data_value_storage frame;
    for (std::size_t i = 0; i < size; ++i) {
        const float value = first + static_cast<float>(i);
        values<float>(frame).push_back(value);
        values<Eigen::Vector3f>(frame).emplace_back(value, -value, 2.f * value);
    }
    return frame;
}

// What a merge did before growing frames by runs: shape to the prototype's sizes with its
// default values, then copy every slot.
void shapeThenCopy(const std::vector<Slot>& slots, const Data_value_storage& from, Data_value_storage& to,
                   const Data_value_storage& prototype) {
    auto& floats = values<float>(to);
    auto& vectors = values<Eigen::Vector3f>(to);
    floats.resize(values<float>(prototype).size(), 0.f);
    vectors.resize(values<Eigen::Vector3f>(prototype).size(), Eigen::Vector3f::Zero());
    for (const auto& [f, t] : slots) {
        floats.at(t) = values<float>(from).at(f);
        vectors.at(t) = values<Eigen::Vector3f>(from).at(f);
    }
}

// Growing a frame by copied runs, in one allocation where the copy fills every new slot in
// order, leaves the frame as shaping it and copying every slot did.
TEST(ValueSlots, ExtendEqualsShapingThenCopying) {
    const std::vector<Case> cases = {
        {"identity into an empty frame", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0, 4, std::nullopt},
        {"reordered into an empty frame", {{5, 0}, {2, 1}, {7, 2}, {0, 3}, {1, 4}}, 0, 5, std::nullopt},
        {"runs appended after old values", {{0, 3}, {1, 4}, {6, 5}, {7, 6}}, 3, 7, std::nullopt},
        {"gap left at its default", {{0, 0}, {1, 2}}, 0, 3, std::nullopt},
        {"slots out of order", {{0, 2}, {1, 1}, {2, 0}}, 0, 3, std::nullopt},
        {"old values overwritten", {{4, 1}, {5, 2}}, 3, 3, std::nullopt},
        {"surplus dropped", {{0, 0}}, 5, 2, std::nullopt},
        {"no slots, grown with defaults", {}, 1, 4, std::nullopt},
        {"from a base frame", {{3, 2}, {4, 3}}, 0, 4, 2},
        {"from a base frame, reordered", {{6, 3}, {1, 2}}, 0, 4, 2},
    };
    const Data_value_storage source = numbered(8, 100.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueSlots slots;
        for (const auto& [f, t] : c.slots) {
            slots.add(kFloat, f, t);
            slots.add(kVector, f, t);
        }
        Data_value_storage prototype;
        values<float>(prototype).assign(c.shaped, 0.f);
        values<Eigen::Vector3f>(prototype).assign(c.shaped, Eigen::Vector3f::Zero());
        const Data_value_storage base = numbered(c.base.value_or(0), 50.f);

        Data_value_storage expected = c.base ? base : numbered(c.before, 10.f);
        shapeThenCopy(c.slots, source, expected, prototype);

        Data_value_storage grown = c.base ? Data_value_storage() : numbered(c.before, 10.f);
        slots.extend(source, grown, prototype, c.base ? &base : nullptr);
        EXPECT_EQ(values<float>(grown), values<float>(expected));
        EXPECT_EQ(values<Eigen::Vector3f>(grown), values<Eigen::Vector3f>(expected));
    }
}

// A source frame shorter than a slot is refused as the copy refuses it.
TEST(ValueSlots, ExtendRefusesASlotPastTheSource) {
    ValueSlots slots;
    slots.add(kFloat, 0, 0);
    slots.add(kFloat, 9, 1);
    Data_value_storage prototype;
    values<float>(prototype).assign(2, 0.f);
    Data_value_storage grown;
    EXPECT_THROW(slots.extend(numbered(3, 0.f), grown, prototype), std::out_of_range);
    Data_value_storage copied = prototype;
    EXPECT_THROW(slots.copy(numbered(3, 0.f), copied), std::out_of_range);
}

}  // namespace
}  // namespace merge_test
