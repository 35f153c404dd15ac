#pragma once

#include <cstddef>

#include "domain/scene/layers/general_interpolator_type.h"
#include "domain/scene/layers/layer_frame.h"
#include "domain/scene/setting_node/setting_range.h"

// The basic setting operations: stateless function objects over bool and signed 8-bit values.
// Array inputs are lazy: each reads only the elements its result needs, in the stated order.
namespace domain::setting_node::library {

using IKFKType = LayerFrame::IKFKType;

struct Copy {
    bool operator()(bool in) const { return in; }
};
struct If {
    bool operator()(bool condition, bool true_value, bool false_value) const {
        return condition ? true_value : false_value;
    }
};
struct IsStepInterpolation {
    bool operator()(GeneralInterpolatorType interpolation) const {
        return interpolation == GeneralInterpolatorType::STEP;
    }
};
// True at the first true element, reading from the first on.
struct MultipleOr {
    bool operator()(Setting_range<bool> args) const {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i]) return true;
        }
        return false;
    }
};
// False at the first false element, reading from the first on.
struct MultipleAnd {
    bool operator()(Setting_range<bool> args) const {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!args[i]) return false;
        }
        return true;
    }
};
struct InIntervalInclusive {
    bool operator()(signed char value, signed char min, signed char max) const { return min <= value && value <= max; }
};
struct IsInIntArray {
    bool operator()(signed char value, Setting_range<signed char> values) const {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) return true;
        }
        return false;
    }
};
// Index of the first element equal to value, or -1.
template <class T>
struct FindFirst {
    signed char operator()(T value, Setting_range<T> values) const {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) return static_cast<signed char>(i);
        }
        return -1;
    }
};
struct FindFirstBool : FindFirst<bool> {};
struct FindFirstInt : FindFirst<signed char> {};
// The element at index when it exists (only it is read), else default_value.
struct At {
    signed char operator()(signed char index, signed char default_value, Setting_range<signed char> values) const {
        if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return default_value;
        return values[static_cast<std::size_t>(index)];
    }
};
struct IsAnyFK {
    bool operator()(IKFKType type) const { return type == IKFKType::LOCAL || type == IKFKType::GLOBAL_ROTATION; }
};
struct IsIK {
    bool operator()(IKFKType type) const { return type == IKFKType::GLOBAL; }
};
struct IsFK {
    bool operator()(IKFKType type) const { return type == IKFKType::LOCAL; }
};
struct IsGR {
    bool operator()(IKFKType type) const { return type == IKFKType::GLOBAL_ROTATION; }
};
// The comparisons named Is put value on the left and target on the right.
struct IsEqualTo {
    bool operator()(signed char target, signed char value) const { return value == target; }
};
struct IsNotEqualTo {
    bool operator()(signed char target, signed char value) const { return value != target; }
};
struct IsGreater {
    bool operator()(signed char target, signed char value) const { return value > target; }
};
struct IsGreaterOrEqual {
    bool operator()(signed char target, signed char value) const { return value >= target; }
};
struct IsLess {
    bool operator()(signed char target, signed char value) const { return value < target; }
};
struct IsLessOrEqual {
    bool operator()(signed char target, signed char value) const { return value <= target; }
};
struct IfInt {
    signed char operator()(bool condition, signed char true_value, signed char false_value) const {
        return condition ? true_value : false_value;
    }
};
// Every element added, wrapping modulo 256 into signed 8 bits.
struct Sum {
    signed char operator()(Setting_range<signed char> args) const {
        unsigned char sum = 0;
        for (std::size_t i = 0; i < args.size(); ++i) sum = static_cast<unsigned char>(sum + args[i]);
        return static_cast<signed char>(sum);
    }
};
struct Subtract {
    signed char operator()(signed char minued, signed char subtrahend) const {
        return static_cast<signed char>(static_cast<unsigned char>(minued - subtrahend));
    }
};
// Reading from the last element on: the count of elements up to the last true one, or 0.
struct LastTrueValueIndex {
    signed char operator()(Setting_range<bool> args) const {
        for (std::size_t i = args.size(); i > 0; --i) {
            if (args[i - 1]) return static_cast<signed char>(i);
        }
        return 0;
    }
};

}  // namespace domain::setting_node::library
