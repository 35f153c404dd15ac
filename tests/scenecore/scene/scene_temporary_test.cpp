#include "domain/scene/scene_temporary.h"

#include <gtest/gtest.h>

#include "scenecore/support/scene_fixture.h"

namespace {

TEST(SceneTemporary, AnotherAnimationIsEvaluatedAtMappedFrames) {
    domain::scene::Scene scene;
    scene_test::buildScene(scene, 1, 4);
    const domain::scene::model::Animation_frames copy(scene.get_animation().begin(), scene.get_animation().begin() + 2);
    std::vector<unsigned long> asked;
    auto temporary = domain::scene::attachTemporaryToScene(scene, copy, [&](unsigned long f) {
        asked.push_back(f);
        return 2 * f;
    });
    EXPECT_NO_THROW(temporary.eval(1));
    EXPECT_EQ(asked, std::vector<unsigned long>{1});
    try {
        temporary.eval(2);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Temporary: frame 2 out of range [0, 2)");
    }
    // The scene's own store covers all four frames.
    EXPECT_NO_THROW(scene.getTemporary().eval(3));
}

}  // namespace
