#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace domain::scene {
class Scene;
}

namespace scene_test {

// The complete state of a domain Scene as named entries: every record of the topology with
// every index and cache (rig graph with its node-to-group cache, data clusters), every value
// byte of the statics, the settings and every animation frame, the layers of every additive
// layer, descriptions and links, both selections with the pivot's top objects, assets, the
// registered processors, the scene's settings and the command history's size.
//
// Keys name what they hold ("data <id> frame 12", "object <id>", "rig group <id> nodes"), so
// two snapshots compare entry by entry and a difference says exactly what moved. Entries
// whose content depends on order (sequences, group nodes) hold that order in their text.
class SceneState {
public:
    using Entries = std::map<std::string, std::string>;

    static SceneState capture(const domain::scene::Scene& scene);

    const Entries& entries() const { return entries_; }
    // Replaces or adds one entry (tests use it for parts a history point expects to move,
    // such as the redo list's size).
    void set(const std::string& key, std::string value) { entries_[key] = std::move(value); }

    friend bool operator==(const SceneState&, const SceneState&) = default;

private:
    Entries entries_;
};

// Keys of the command history's two list sizes.
inline constexpr const char* kExecutedCommandsKey = "history executed";
inline constexpr const char* kUndoneCommandsKey = "history undone";

// The readable difference of two states, one line per differing entry ("<key> differs:
// expected ... actual ...", "<key> only in expected", "... bytes differ"); at most maxLines
// lines and a count of the rest. Empty when they are equal.
std::string difference(const SceneState& expected, const SceneState& actual, std::size_t maxLines = 25);

// The keys whose entries differ or are present on one side only, in key order.
std::vector<std::string> differingKeys(const SceneState& a, const SceneState& b);

// For EXPECT_PRED_FORMAT2 / ASSERT_PRED_FORMAT2: succeeds when equal, else prints difference.
::testing::AssertionResult sameState(const char* expectedText, const char* actualText, const SceneState& expected,
                                     const SceneState& actual);

}  // namespace scene_test
