#include "domain/scene/setting_node/library/s_edges_composite.h"

#include "domain/scene/setting_node/register.h"

namespace domain::setting_node {

void init_setting_nodes_s_edges_composite(Factory::Map& map) {
    using namespace library;
    using detail::register_type;
    using std::tuple;
    const tuple out{"out"};
    const tuple ab{"a", "b"};
    const tuple abc{"a", "b", "c"};
    const tuple abcOverrides{"b_override", "c_override", "a", "b", "c"};
    const tuple abOut{"a->b", "b->a"};
    register_type<BinarySwitcher>(map, "BinarySwitcher", tuple{"inverse"}, tuple{"default_true", "default_false"});
    register_type<DataRuleOverride>(map, "DataRuleOverride", tuple{"default_value", "return_true", "return_false"},
                                    out);
    register_type<ActualityBasedSwitcher>(
        map, "ActualityBasedSwitcher",
        tuple{"default_value", "actual_for_true", "actual_for_false", "override_for_true", "override_for_false"}, out);
    register_type<ABSwitcherWithOverride>(map, "ABSwitcherWithOverride", tuple{"b_default", "a", "b"}, abOut);
    register_type<ABSwitcher>(map, "ABSwitcher", ab, abOut);
    register_type<ABCDirectionSwitcher>(map, "ABCDirectionSwitcher", abcOverrides,
                                        tuple{"a->b", "b->a", "b->c", "c->b"});
    register_type<ABCSwitcher>(map, "ABCSwitcher", abcOverrides, tuple{"from_a", "from_b", "from_c"});
    register_type<TernaryOr>(map, "TernaryOr", abc, out);
    register_type<NOR>(map, "NOR", ab, out);
    register_type<NAND>(map, "NAND", ab, out);
    register_type<TernaryNAND>(map, "TernaryNAND", abc, out);
    register_type<TernaryNOR>(map, "TernaryNOR", abc, out);
    register_type<AndNot>(map, "AndNot", ab, out);
}

}  // namespace domain::setting_node
