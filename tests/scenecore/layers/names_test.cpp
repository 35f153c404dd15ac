#include "domain/scene/layers/names.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/layers/general_interpolator_type.h"

namespace {

using domain::GeneralInterpolatorType;
using namespace domain::scene::layers;

TEST(LayerNames, EveryNamedValueRoundTrips) {
    for (const char* name : {"BEZIER", "BEZIER VISCOUS", "LINEAR", "STEP", "FIXED", "CLAMPED_BEZIER", "AI"}) {
        EXPECT_EQ(domain::generalInterpolatorTypeToString(domain::generalInterpolatorTypeFromString(name)), name);
    }
    for (const char* name : {"CONTINUOUS", "USER_DEFINED"})
        EXPECT_EQ(tangentsTypeToString(tangentsTypeFromString(name)), name);
    for (const char* name : {"GLOBAL", "LOCAL", "GLOBAL ROTATION"})
        EXPECT_EQ(ikFkTypeToString(ikFkTypeFromString(name)), name);
    for (const char* name : {"FREE", "FULCRUM"}) EXPECT_EQ(fixationToString(fixationFromString(name)), name);
}

TEST(LayerNames, BlanksAndValuesOfTheTables) {
    EXPECT_EQ(domain::generalInterpolatorTypeFromString("BEZIER VISCOUS"),
              GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER);
    EXPECT_EQ(ikFkTypeFromString("GLOBAL ROTATION"), domain::LayerFrame::IKFKType::GLOBAL_ROTATION);
    EXPECT_EQ(static_cast<int>(fixationFromString("FULCRUM")), 2);
}

TEST(LayerNames, Refusals) {
    EXPECT_THROW(domain::generalInterpolatorTypeFromString("BEZIER_VISCOUS"), std::out_of_range);
    EXPECT_THROW(domain::generalInterpolatorTypeFromString("bezier"), std::out_of_range);
    EXPECT_THROW(ikFkTypeFromString("GLOBAL_ROTATION"), std::out_of_range);
    EXPECT_THROW(domain::generalInterpolatorTypeToString(GeneralInterpolatorType::NONE), std::out_of_range);
    EXPECT_THROW(domain::generalInterpolatorTypeToString(static_cast<GeneralInterpolatorType>(8)), std::out_of_range);
    EXPECT_THROW(fixationToString(static_cast<domain::LayerFrame::Fixation>(1)), std::out_of_range);
    EXPECT_EQ(domain::generalInterpolatorTypeToString(GeneralInterpolatorType::NONE, "none"), "none");
    EXPECT_EQ(domain::generalInterpolatorTypeFromString("x", GeneralInterpolatorType::AI), GeneralInterpolatorType::AI);
}

TEST(LayerNames, ActionsOfTheEditingState) {
    using State = domain::scene::State;
    EXPECT_EQ(convert(State::FrameActionOnChange::AutoKey), FixInterpolation::Key);
    EXPECT_EQ(convert(State::FrameActionOnChange::Fixing), FixInterpolation::Fixed);
    EXPECT_EQ(convert(State::FrameActionOnChange::DoNothing), FixInterpolation::None);
    EXPECT_EQ(convert(static_cast<State::FrameActionOnChange>(9)), FixInterpolation::Key);
    EXPECT_EQ(convert(State::IntervalActionOnChange::DoNothing), FixInterpolation::None);
    EXPECT_EQ(convert(static_cast<State::IntervalActionOnChange>(9)), FixInterpolation::Fixed);
}

}  // namespace
