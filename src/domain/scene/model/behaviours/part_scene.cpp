#include "domain/scene/model/behaviours/part_scene.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

PartScene::PartScene() = default;
PartScene::~PartScene() = default;

const Registration<PartScene> partSceneRegistration{"PartScene",
                                                    "",
                                                    {
                                                        {"part_type", "", &PartScene::part_type},
                                                        {"objects", "", &PartScene::objects},
                                                        {"object_groups", "", &PartScene::object_groups},
                                                    }};

}  // namespace domain::scene::model::behaviour
