#pragma once

#include <utility>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>

#include "domain/scene/model/data_container.h"
#include "domain/scene/model/setting.h"

namespace domain::scene::model {

namespace detail {
// (mode, owner) of a setting.
struct setting_type_proj {
    std::pair<Setting::Mode, common::GenericId<ModelObject>> operator()(const Setting& setting) const {
        return {setting.mode, setting.objectId};
    }
};

using setting_indices = mi::indexed_by<
    mi::hashed_unique<mi::tag<index::byId>, mi::member<Setting, common::GenericId<Setting>, &Setting::id>,
                      std::hash<common::GenericId<Setting>>>,
    mi::hashed_non_unique<mi::tag<index::byObjectId>,
                          mi::member<Setting, common::GenericId<ModelObject>, &Setting::objectId>,
                          std::hash<common::GenericId<ModelObject>>>,
    mi::hashed_non_unique<mi::tag<index::byName>, mi::member<Setting, std::string, &Setting::name>>>;
}  // namespace detail

// The scene's settings: notifier first; by id, owner and name (no insertion order); ranks
// by mode and by (mode, owner).
class SettingContainer
    : public detail::indexed_container<Setting, detail::setting_indices, detail::notifier_position::first, 0,
                                       detail::ranked_bucket<setting_mode_rank_tag, detail::mode_proj<Setting>>,
                                       detail::ranked_bucket<index::setting_type_rank_tag, detail::setting_type_proj>> {
};

}  // namespace domain::scene::model
