#include "domain/scene/model/detail/transition.h"

#include <stdexcept>

#include <fmt/format.h>

namespace domain::scene::model::detail {

transition_table make_transition(
    std::initializer_list<std::tuple<notifier_status, notifier_status, transition_result>> entries) {
    transition_table table;
    for (const auto& [pending, next, result] : entries) {
        table.insert_or_assign({pending, next}, result);
    }
    return table;
}

const transition_table& transition() {
    using enum notifier_status;
    static const transition_table table = make_transition({
        {inserted, inserted, invalid_transition{}},
        {inserted, modified, std::optional{inserted}},
        {inserted, erased, std::optional<notifier_status>{}},
        {modified, inserted, invalid_transition{}},
        {modified, modified, std::optional{modified}},
        {modified, erased, std::optional{erased}},
        {erased, inserted, std::optional{modified}},
        {erased, modified, invalid_transition{}},
        {erased, erased, invalid_transition{}},
    });
    return table;
}

std::optional<notifier_status> merge_status(notifier_status pending, notifier_status next) {
    const auto& result = transition().at({pending, next});
    if (std::holds_alternative<invalid_transition>(result)) {
        throw std::runtime_error(fmt::format("internal error(invalid topology notifier_status transition {}->{})",
                                             static_cast<int>(pending), static_cast<int>(next)));
    }
    return std::get<std::optional<notifier_status>>(result);
}

}  // namespace domain::scene::model::detail
