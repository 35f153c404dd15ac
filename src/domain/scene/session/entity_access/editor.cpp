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
    : access(GeneralRef::of<Access>(processor)),
      transform(GeneralRef::of<entity3d::interfaces::Transform>(processor)),
      topology(topology),
      statics(statics),
      settings(settings),
      layers(layers),
      update(update),
      frameStorage(frameStorage),
      changedEntities(changedEntities),
      changedData(changedData),
      frame(frame),
      layouts(layouts) {}

void Editor::setData(const Entity3d_id& entity, const DataRef& reference, model::DataValue value) {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        writeData(*dataId, std::move(value));
        return;
    }
    const EntityDataType type = std::get<EntityDataType>(reference);
    const Access* a = access.get<Access>();
    DataId target;
    if (a && a->isDef<Access::dataIdToStore>()) target = a->get<Access::dataIdToStore>()(entity, type);
    if (target.isNull()) {
        if (a) a->callIfDef<Access::storeData>(entity, type, value, frame);
        changedEntities.insert(entity);
    } else {
        writeData(target, std::move(value));
    }
    if (a) a->callIfDef<Access::entityWasChanged>(entity, type, frame);
}

void Editor::writeData(const DataId& dataId, model::DataValue value) {
    if (!frameStorage) return;
    const auto pinned = model::access::data::findPinned(dataId, topology);
    if (!pinned.data || pinned.data->mode != model::Data::Mode::Animation) return;
    const auto rank = model::access::type_rank::get(*pinned.data, topology);
    model::access::data_value::setByTypeRank(rank, pinned.data->type, *frameStorage, std::move(value));
    changedData.insert(dataId);
    changedEntities.insert(Entity3d_id(pinned.data->objectId));
}

model::DataValue Editor::getValue(const Entity3d_id& entity, const DataRef& reference) const {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        if (!frameStorage) {
            throw common::ZvkException(
                fmt::format("can't read entity data {} from processor in frame {}", to_string(*dataId), frame));
        }
        return model::access::data_value::get(*dataId, topology, model::Data_value_view(statics),
                                              model::Data_value_view(*frameStorage));
    }
    return detail::readValue(transform, entity, std::get<EntityDataType>(reference), frame);
}

bool Editor::canModifyValue(const Entity3d_id& entity, const DataRef& reference) const {
    if (const auto* dataId = std::get_if<DataId>(&reference)) {
        return model::access::data::find(*dataId, topology) != nullptr;
    }
    return detail::canReadValue(transform, entity, std::get<EntityDataType>(reference));
}

void Editor::updateWithFramePhysics(const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                    unsigned long level) {
    updateWithFramePhysics(changedData, settings, level);
}

void Editor::updateWithFramePhysics(const DataIdSet& changed,
                                    const rig_engine::articulated_skeleton::Equilibrate_settings& settings,
                                    unsigned long level) {
    if (!frameStorage || !update) return;
    if (layouts && level != 0) {
        update->update(topology, statics, *frameStorage, changed, this->settings, static_cast<int>(frame), layers,
                       layouts->get(layers, topology), settings, false, static_cast<int>(level));
        return;
    }
    update->update(topology, statics, *frameStorage, changed, this->settings, static_cast<int>(frame), layers, settings,
                   false, static_cast<int>(level));
}

void Editor::updateWithInterpolationPhysics(const interpolation::Relax_settings& settings, unsigned long level,
                                            bool flag) {
    if (!frameStorage || !update) return;
    if (layouts && level != 0) {
        update->update2(topology, statics, *frameStorage, changedData, this->settings, static_cast<int>(frame), layers,
                        layouts->get(layers, topology), settings, flag, static_cast<int>(level));
        return;
    }
    update->update2(topology, statics, *frameStorage, changedData, this->settings, static_cast<int>(frame), layers,
                    settings, flag, static_cast<int>(level));
}

}  // namespace domain::scene::session::entity_access
