#include "domain/scene/interpolation/exceptions.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace domain::scene::interpolation;
using domain::scene::model::Data;
using Cycle = rig_engine::not_a_dag::Cycle;

std::string whatOf(const std::function<void()>& raise) {
    try {
        raise();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(InterpolationErrorsTest, Texts) {
    const std::vector<std::vector<std::string>> cycles{{"A", "B"}, {"legs", "arms", "neck"}};
    struct Case {
        std::function<void()> raise;
        std::string what;
    };
    const Case cases[] = {
        {[] { throw temporary_writes_to_regular_data("position", "SinFloat"); },
         "temporary graph node writes to non-Temporary data: data \"position\" written by \"SinFloat\""},
        {[] { throw regular_writes_to_static_data("mass", "BlendFloat"); },
         "data graph node writes to Static data: data \"mass\" written by \"BlendFloat\""},
        {[] { throw rig_selector_not_a_dag(); }, "rig_selector_not_a_dag"},
        {[] { throw rig_selector_multi_write(3); }, "rig_selector_multi_write(3)"},
        {[] { throw rig_not_a_dag({}, Data::Mode::Animation); }, "The graph must be a DAG."},
        {[] {
             throw rig_multi_write(7, {1, 2}, Data::Mode::Temporary);
         },
         "rig_multi_write(7)"},
        {[] { throw interpolation_multi_write(4, -2, {}); }, "interpolation_multi_write(id:4,frame_no:-2)"},
        {[] { throw interpolation_root_is_changed(5, -1); }, "interpolation_root_is_changed(id:5,frame_no:-1)"},
        {[] { throw interpolation_not_a_dag(Cycle{}); }, "The graph must be a DAG."},
        {[&] { throw data_cluster_not_a_dag(cycles); },
         "data cluster graph is not a dag \ncycle: A -> B -> A\ncycle: legs -> arms -> neck -> legs"},
    };
    for (const auto& c : cases) EXPECT_EQ(whatOf(c.raise), c.what);
}

TEST(InterpolationErrorsTest, FieldsAreReadableAfterCatchingByReference) {
    try {
        throw rig_multi_write(7, {1, 2, 1}, Data::Mode::Temporary);
    } catch (const rig_multi_write& e) {
        EXPECT_EQ(e.data, 7);
        EXPECT_EQ(e.writers, (std::vector<int>{1, 2, 1}));
        EXPECT_EQ(e.mode, Data::Mode::Temporary);
    }
    try {
        throw interpolation_multi_write(4, 12, {3, 0});
    } catch (const interpolation_multi_write& e) {
        EXPECT_EQ(e.id, 4);
        EXPECT_EQ(e.frame_no, 12);
        EXPECT_EQ(e.writers, (std::vector<int>{3, 0}));
    }
    try {
        throw interpolation_root_is_changed(5, -1);
    } catch (const interpolation_root_is_changed& e) {
        EXPECT_EQ(e.id, 5);
        EXPECT_EQ(e.frame_no, -1);
    }
    try {
        throw rig_selector_multi_write(9);
    } catch (const rig_selector_multi_write& e) {
        EXPECT_EQ(e.setting, 9);
    }
    // The cycle errors are the sort's error too, with their cycle.
    const Cycle cycle{{0, rig_engine::not_a_dag::Data_node{2}},
                      {0, rig_engine::not_a_dag::Rig_edge{1}},
                      {0, rig_engine::not_a_dag::Data_node{2}}};
    try {
        throw rig_not_a_dag(cycle, Data::Mode::Temporary);
    } catch (const rig_engine::not_a_dag& e) {
        EXPECT_EQ(e.cycle, cycle);
        EXPECT_EQ(dynamic_cast<const rig_not_a_dag&>(e).mode, Data::Mode::Temporary);
    }
    try {
        throw interpolation_not_a_dag(cycle);
    } catch (const rig_engine::not_a_dag& e) {
        EXPECT_EQ(e.cycle, cycle);
    }
}

}  // namespace
