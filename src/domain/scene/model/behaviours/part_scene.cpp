#include "domain/scene/model/behaviours/part_scene.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PartScene::PartScene() = default;
PartScene::~PartScene() = default;

namespace {

void registerPartScene() {
    rttr::registration::class_<PartScene> registration("PartScene");
    reg_class(registration, "");
    reg_property(registration, "part_type", "", &PartScene::part_type);
    reg_property(registration, "objects", "", &PartScene::objects);
    reg_property(registration, "object_groups", "", &PartScene::object_groups);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool partSceneRegistered = (registerPartScene(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
