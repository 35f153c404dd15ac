#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

#include "domain/scene/model/detail/notifier_status.h"

namespace domain::scene::model::detail {

// Marks a pair of statuses that cannot follow each other.
struct invalid_transition {
    bool operator==(const invalid_transition&) const = default;
};

// Result of merging a pending status with a new one: a status, nothing (the element is
// unchanged after all) or an impossible pair.
using transition_result = std::variant<invalid_transition, std::optional<notifier_status>>;

// (pending status, new status) -> merged result.
using transition_table = std::map<std::pair<notifier_status, notifier_status>, transition_result>;

// Builds a table from (pending, new, result) triples.
transition_table make_transition(
    std::initializer_list<std::tuple<notifier_status, notifier_status, transition_result>> entries);

// The table that edit sessions merge pending statuses with; holds all nine pairs.
const transition_table& transition();

// Merges a new status into a pending one: the merged status, or nothing when the element
// ends up unchanged. Throws std::runtime_error for a pair the table marks invalid.
std::optional<notifier_status> merge_status(notifier_status pending, notifier_status next);

}  // namespace domain::scene::model::detail
