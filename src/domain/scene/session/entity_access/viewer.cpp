#include "domain/scene/session/entity_access/viewer.h"

#include <stdexcept>

#include <fmt/format.h>

#include "common/zvk_exception.h"
#include "domain/scene/model/access/data_value.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/scene.h"

namespace domain::scene::session::entity_access {

namespace {
using entity3d::interfaces::Transform;

[[noreturn]] void readError(const Entity3d_id& entity, EntityDataType type, unsigned long frame) {
    throw common::ZvkException(fmt::format("can't read entity data {}:{} from processor in frame {}", to_string(entity),
                                           static_cast<int>(type), frame));
}

// Calls the getter G of t with the has-query H, as canReadValue and readValue need them.
template <class G, class H>
bool canRead(const Transform& t, const Entity3d_id& entity) {
    if (!t.isDef<G>()) return false;
    return !t.isDef<H>() || t.get<H>()(entity);
}
}  // namespace

namespace detail {

model::DataValue readValue(entity3d::interfaces::GeneralRef transform, const Entity3d_id& entity, EntityDataType type,
                           unsigned long frame) {
    const Transform* t = transform.get<Transform>();
    if (t) {
        switch (type) {
            case EntityDataType::Position:
                if (t->isDef<Transform::position>()) return t->get<Transform::position>()(entity, frame);
                break;
            case EntityDataType::Rotation:
                if (t->isDef<Transform::rotation>()) return t->get<Transform::rotation>()(entity, frame);
                break;
            case EntityDataType::LocalPosition:
                if (t->isDef<Transform::localPosition>()) return t->get<Transform::localPosition>()(entity, frame);
                break;
            case EntityDataType::LocalRotation:
                if (t->isDef<Transform::localRotation>()) return t->get<Transform::localRotation>()(entity, frame);
                break;
            case EntityDataType::LocalScale:
                if (t->isDef<Transform::localScale>()) return t->get<Transform::localScale>()(entity, frame);
                break;
            default:
                break;
        }
    }
    readError(entity, type, frame);
}

bool canReadValue(entity3d::interfaces::GeneralRef transform, const Entity3d_id& entity, EntityDataType type) {
    const Transform* t = transform.get<Transform>();
    if (!t) return false;
    switch (type) {
        case EntityDataType::Position:
            return canRead<Transform::position, Transform::hasPosition>(*t, entity);
        case EntityDataType::Rotation:
            return canRead<Transform::rotation, Transform::hasRotation>(*t, entity);
        case EntityDataType::LocalPosition:
            return canRead<Transform::localPosition, Transform::hasLocalPosition>(*t, entity);
        case EntityDataType::LocalRotation:
            return canRead<Transform::localRotation, Transform::hasLocalRotation>(*t, entity);
        case EntityDataType::LocalScale:
            return canRead<Transform::localScale, Transform::hasLocalScale>(*t, entity);
        default:
            return false;
    }
}

}  // namespace detail

Viewer::Viewer(const Scene& scene, const entity3d::Processor& processor)
    : transform_(entity3d::interfaces::GeneralRef::of<Transform>(processor)),
      access_(entity3d::interfaces::GeneralRef::of<entity3d::interfaces::Access>(processor)),
      scene_(scene) {}

model::DataValue Viewer::readValue(const Entity3d_id& entity, const DataRef& reference, unsigned long frame) const {
    if (const auto* type = std::get_if<EntityDataType>(&reference)) {
        return detail::readValue(transform_, entity, *type, frame);
    }
    const auto& animation = scene_.get_animation();
    if (frame >= animation.size()) throw std::out_of_range("vector::at invalid subscript");
    return model::access::data_value::get(std::get<0>(reference), scene_.getTopology(),
                                          model::Data_value_view(scene_.getStatics()),
                                          model::Data_value_view(animation[frame]));
}

model::Data::Lerp_mode Viewer::getLerpMode(const Entity3d_id& entity, const DataRef& reference) const {
    common::GenericId<model::Data> dataId;
    if (const auto* type = std::get_if<EntityDataType>(&reference)) {
        const auto* a = access_.get<entity3d::interfaces::Access>();
        if (a && a->isDef<entity3d::interfaces::Access::dataIdToStore>()) {
            dataId = a->get<entity3d::interfaces::Access::dataIdToStore>()(entity, *type);
        }
        if (dataId.isNull()) return model::Data::Lerp_mode::Empty;
    } else {
        dataId = std::get<0>(reference);
    }
    return model::access::data::get(dataId, scene_.getTopology()).lerpMode;
}

bool Viewer::canReadValue(const Entity3d_id& entity, const DataRef& reference) const {
    if (const auto* type = std::get_if<EntityDataType>(&reference)) {
        return detail::canReadValue(transform_, entity, *type);
    }
    return model::access::data::find(std::get<0>(reference), scene_.getTopology()) != nullptr;
}

}  // namespace domain::scene::session::entity_access
