#include "domain/scene/layers/names.h"

#include <initializer_list>
#include <map>
#include <utility>

#include "domain/scene/layers/general_interpolator_type.h"

namespace domain {

namespace {
// Two-way table between an enumeration and its text names, built once.
template <class Enum>
class EnumNames {
public:
    EnumNames(std::initializer_list<std::pair<Enum, const char*>> entries) {
        for (const auto& [value, name] : entries) {
            names_.emplace(value, name);
            values_.emplace(name, value);
        }
    }
    const std::string& name(Enum value) const { return names_.at(value); }
    Enum value(const std::string& name) const { return values_.at(name); }
    const std::string* findName(Enum value) const {
        auto found = names_.find(value);
        return found == names_.end() ? nullptr : &found->second;
    }
    const Enum* findValue(const std::string& name) const {
        auto found = values_.find(name);
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    std::map<Enum, std::string> names_;
    std::map<std::string, Enum> values_;
};

const EnumNames<GeneralInterpolatorType>& interpolatorNames() {
    using T = GeneralInterpolatorType;
    static const EnumNames<T> names{
        {T::BEZIER, "BEZIER"}, {T::LOW_AMPLITUDE_BEZIER, "BEZIER VISCOUS"}, {T::LINEAR, "LINEAR"}, {T::STEP, "STEP"},
        {T::FIXED, "FIXED"},   {T::CLAMPED_BEZIER, "CLAMPED_BEZIER"},       {T::AI, "AI"}};
    return names;
}

const EnumNames<LayerFrame::TangentsType>& tangentsNames() {
    using T = LayerFrame::TangentsType;
    static const EnumNames<T> names{{T::CONTINUOUS, "CONTINUOUS"}, {T::USER_DEFINED, "USER_DEFINED"}};
    return names;
}

const EnumNames<LayerFrame::IKFKType>& ikFkNames() {
    using T = LayerFrame::IKFKType;
    static const EnumNames<T> names{
        {T::GLOBAL, "GLOBAL"}, {T::LOCAL, "LOCAL"}, {T::GLOBAL_ROTATION, "GLOBAL ROTATION"}};
    return names;
}

const EnumNames<LayerFrame::Fixation>& fixationNames() {
    using T = LayerFrame::Fixation;
    static const EnumNames<T> names{{T::FREE, "FREE"}, {T::FULCRUM, "FULCRUM"}};
    return names;
}
}  // namespace

std::string generalInterpolatorTypeToString(GeneralInterpolatorType type) {
    return interpolatorNames().name(type);
}

std::string generalInterpolatorTypeToString(GeneralInterpolatorType type, const std::string& fallback) {
    const auto* name = interpolatorNames().findName(type);
    return name != nullptr ? *name : fallback;
}

GeneralInterpolatorType generalInterpolatorTypeFromString(const std::string& name) {
    return interpolatorNames().value(name);
}

GeneralInterpolatorType generalInterpolatorTypeFromString(const std::string& name, GeneralInterpolatorType fallback) {
    const auto* value = interpolatorNames().findValue(name);
    return value != nullptr ? *value : fallback;
}

}  // namespace domain

namespace domain::scene::layers {

std::string tangentsTypeToString(LayerFrame::TangentsType type) {
    return tangentsNames().name(type);
}
LayerFrame::TangentsType tangentsTypeFromString(const std::string& name) {
    return tangentsNames().value(name);
}
std::string ikFkTypeToString(LayerFrame::IKFKType type) {
    return ikFkNames().name(type);
}
LayerFrame::IKFKType ikFkTypeFromString(const std::string& name) {
    return ikFkNames().value(name);
}
std::string fixationToString(LayerFrame::Fixation fixation) {
    return fixationNames().name(fixation);
}
LayerFrame::Fixation fixationFromString(const std::string& name) {
    return fixationNames().value(name);
}

FixInterpolation convert(State::FrameActionOnChange action) {
    switch (action) {
        case State::FrameActionOnChange::Fixing:
            return FixInterpolation::Fixed;
        case State::FrameActionOnChange::DoNothing:
            return FixInterpolation::None;
        default:
            return FixInterpolation::Key;
    }
}

FixInterpolation convert(State::IntervalActionOnChange action) {
    return action == State::IntervalActionOnChange::DoNothing ? FixInterpolation::None : FixInterpolation::Fixed;
}

}  // namespace domain::scene::layers
