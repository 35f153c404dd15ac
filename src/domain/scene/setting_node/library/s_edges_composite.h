#pragma once

#include <tuple>

// The composite setting operations: switchers and gates over two or three bool flags.
namespace domain::setting_node::library {

struct BinarySwitcher {
    // (default_true, default_false)
    std::tuple<bool, bool> operator()(bool inverse) const { return {!inverse, inverse}; }
};
struct DataRuleOverride {
    bool operator()(bool default_value, bool return_true, bool return_false) const {
        return return_true != return_false ? return_true : default_value;
    }
};
struct ActualityBasedSwitcher {
    bool operator()(bool default_value, bool actual_for_true, bool actual_for_false, bool override_for_true,
                    bool override_for_false) const {
        if (override_for_true != override_for_false) return override_for_true;
        if (actual_for_true != actual_for_false) return actual_for_true;
        return default_value;
    }
};
struct ABSwitcher {
    // (a->b, b->a)
    std::tuple<bool, bool> operator()(bool a, bool b) const {
        const bool ab = a || !b;
        return {ab, !ab};
    }
};
struct ABSwitcherWithOverride {
    // (a->b, b->a); when a equals b, b_default picks b->a.
    std::tuple<bool, bool> operator()(bool b_default, bool a, bool b) const {
        const bool ab = b_default ? (a && !b) : (a || !b);
        return {ab, !ab};
    }
};

// The part that drives the others in the ABC switchers.
enum class AbcSource { A, B, C };
inline AbcSource abcSource(bool b_override, bool c_override, bool a, bool b, bool c) {
    if (!c_override) {
        const bool x = b_override ? (a && (c || !b)) : (a || (!b && !c));
        if (x) return AbcSource::A;
        return (c && !a && !b) ? AbcSource::C : AbcSource::B;
    }
    if (a && !b && !c) return AbcSource::A;
    const bool y = b_override ? (c && (a || !b)) : (c || (!a && !b));
    return y ? AbcSource::C : AbcSource::B;
}

struct ABCDirectionSwitcher {
    // (a->b, b->a, b->c, c->b)
    std::tuple<bool, bool, bool, bool> operator()(bool b_override, bool c_override, bool a, bool b, bool c) const {
        const AbcSource s = abcSource(b_override, c_override, a, b, c);
        const bool ab = s == AbcSource::A;
        const bool bc = s != AbcSource::C;
        return {ab, !ab, bc, !bc};
    }
};
struct ABCSwitcher {
    // (from_a, from_b, from_c)
    std::tuple<bool, bool, bool> operator()(bool b_override, bool c_override, bool a, bool b, bool c) const {
        const AbcSource s = abcSource(b_override, c_override, a, b, c);
        return {s == AbcSource::A, s == AbcSource::B, s == AbcSource::C};
    }
};
struct TernaryOr {
    bool operator()(bool a, bool b, bool c) const { return a || b || c; }
};
struct NOR {
    bool operator()(bool a, bool b) const { return !(a || b); }
};
struct NAND {
    bool operator()(bool a, bool b) const { return !(a && b); }
};
struct TernaryNAND {
    bool operator()(bool a, bool b, bool c) const { return !(a && b && c); }
};
struct TernaryNOR {
    bool operator()(bool a, bool b, bool c) const { return !(a || b || c); }
};
struct AndNot {
    bool operator()(bool a, bool b) const { return a && !b; }
};

}  // namespace domain::setting_node::library
