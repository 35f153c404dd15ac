#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/scene.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/session/session.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/one_track.h"
#include "scenecore/support/scene_fixture.h"

namespace scene_test {

// A scene for the additive layers: one folder with one track keyed at 0 and frames - 1,
// one object on it with one Animation data of every value type ("v0" .. "v10").
struct AdditiveWorld {
    explicit AdditiveWorld(std::uint64_t frames = 8) {
        scene.inSession("Setup", [&](domain::scene::session::Session& s) {
            track = Guid::generateGuid();
            setOneTrack(s.takeLayers(true), Guid::generateGuid(), track, frames);
        });
        scene.inSession("Objects", [&](domain::scene::session::Session& s) {
            domain::scene::SceneModelEditor(s).initDefaultConstants();
            object = common::GenericId<domain::scene::model::ModelObject>(Guid::generateGuid());
            domain::scene::SceneModelEditor(s).addObject("object", scene.getTopology().hierarchyUpdate().root_group_id,
                                                         object);
            domain::scene::SceneDataEditor data(s);
            const std::vector<domain::scene::model::Data::Value> values{
                true,
                1,
                1.0f,
                Eigen::Vector3f(1, 0, 0),
                Eigen::Vector4f(1, 2, 3, 4),
                math::Rotation(Eigen::Vector3f(0.1f, 0.2f, 0.3f)),
                Eigen::Matrix3f::Identity().eval(),
                Eigen::Matrix4f::Identity().eval(),
                Eigen::Quaternionf::Identity(),
                std::string("text"),
                common::Vector3b(true, false, true)};
            for (std::size_t type = 0; type < values.size(); ++type) {
                ids.push_back(data.addData(object, "v" + std::to_string(type), Data::Mode::Animation, values[type],
                                           DataId(Guid::generateGuid()))
                                  .id);
            }
        });
        scene.getCommandManager().fullClear();
    }

    domain::scene::additive_layers::Manager& manager() { return scene.getAdditiveLayersManagerNonConst(); }
    const Data& data(std::size_t type) const {
        return *scene.getTopology().data().get<domain::index::byId>().find(ids.at(type));
    }
    std::uint64_t typeRank(std::size_t type) const {
        return scene.getTopology().data().rank<domain::scene::model::data_type_rank_tag>(data(type));
    }

    Scene scene;
    Guid track;
    common::GenericId<domain::scene::model::ModelObject> object;
    // The data of value type i at index i.
    std::vector<DataId> ids;
};

}  // namespace scene_test
