#include "domain/scene/session/entity_access/editor.h"

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/ranks.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/session/entity_access/layout_cache.h"
#include "domain/scene/session/entity_access/viewer.h"

namespace domain::scene::session::entity_access {

using entity3d::interfaces::Access;
using entity3d::interfaces::GeneralRef;
using DataId = common::GenericId<model::Data>;

Editor::Editor(const model::Topology& topology, const model::Data_value_storage& statics,
               const std::vector<std::byte>& settings, const layers::Layers& layers,
               const interpolation::Update* update, const entity3d::Processor& processor,
               model::Data_value_storage* frameStorage, EntitySet& changedEntities, DataIdSet& changedData,
               unsigned long frame, LayoutCache* layouts)
    : access_(GeneralRef::of<Access>(processor)),
      transform_(GeneralRef::of<entity3d::interfaces::Transform>(processor)),
      topology_(topology),
      statics_(statics),
      settings_(settings),
      layers_(layers),
      update_(update),
      frameStorage_(frameStorage),
      changedEntities_(changedEntities),
      changedData_(changedData),
      frame_(frame),
      layouts_(layouts) {}

void Editor::setData(const Entity3d_id& entity, const DataRef& reference, model::DataValue value) {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        writeData(*dataId, std::move(value));
        return;
    }
    const EntityDataType type = std::get<EntityDataType>(reference);
    const Access* a = access_.get<Access>();
    DataId target;
    if (a && a->isDef<Access::dataIdToStore>()) target = a->get<Access::dataIdToStore>()(entity, type);
    if (target.isNull()) {
        if (a) a->callIfDef<Access::storeData>(entity, type, value, frame_);
        changedEntities_.insert(entity);
    } else {
        writeData(target, std::move(value));
    }
    if (a) a->callIfDef<Access::entityWasChanged>(entity, type, frame_);
}

void Editor::writeData(const DataId& dataId, model::DataValue value) {
    if (!frameStorage_) return;
    const auto pinned = model::access::data::findPinned(dataId, topology_);
    if (!pinned.data || pinned.data->mode != model::Data::Mode::Animation) return;
    const auto rank = model::access::type_rank::get(*pinned.data, topology_);
    model::access::data_value::setByTypeRank(rank, pinned.data->type, *frameStorage_, std::move(value));
    changedData_.insert(dataId);
    changedEntities_.insert(Entity3d_id(pinned.data->objectId));
}

model::DataValue Editor::getValue(const Entity3d_id& entity, const DataRef& reference) const {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        if (!frameStorage_) {
            throw common::ZvkException(
                fmt::format("can't read entity data {} from processor in frame {}", to_string(*dataId), frame_));
        }
        return model::access::data_value::get(*dataId, topology_, model::Data_value_view(statics_),
                                              model::Data_value_view(*frameStorage_));
    }
    return detail::readValue(transform_, entity, std::get<EntityDataType>(reference), frame_);
}

bool Editor::canModifyValue(const Entity3d_id& entity, const DataRef& reference) const {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        return model::access::data::find(*dataId, topology_) != nullptr;
    }
    return detail::canReadValue(transform_, entity, std::get<EntityDataType>(reference));
}

void Editor::updateWithFramePhysics(const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                    unsigned long level) {
    updateWithFramePhysics(changedData_, settings, level);
}

void Editor::updateWithFramePhysics(const DataIdSet& changed,
                                    const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                    unsigned long level) {
    if (!frameStorage_ || !update_) return;
    if (layouts_ && level != 0) {
        update_->update(topology_, statics_, *frameStorage_, changed, this->settings_, static_cast<int>(frame_),
                        layers_, layouts_->get(layers_, topology_), settings, false, static_cast<int>(level));
        return;
    }
    update_->update(topology_, statics_, *frameStorage_, changed, this->settings_, static_cast<int>(frame_), layers_,
                    settings, false, static_cast<int>(level));
}

void Editor::updateWithInterpolationPhysics(const interpolation::Relax_settings& settings, unsigned long level,
                                            bool flag) {
    if (!frameStorage_ || !update_) return;
    if (layouts_ && level != 0) {
        update_->update2(topology_, statics_, *frameStorage_, changedData_, this->settings_, static_cast<int>(frame_),
                         layers_, layouts_->get(layers_, topology_), settings, flag, static_cast<int>(level));
        return;
    }
    update_->update2(topology_, statics_, *frameStorage_, changedData_, this->settings_, static_cast<int>(frame_),
                     layers_, settings, flag, static_cast<int>(level));
}

}  // namespace domain::scene::session::entity_access
