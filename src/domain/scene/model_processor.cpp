#include "domain/scene/model_processor.h"

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/model/access/records.h"
#include "domain/scene/scene.h"

namespace domain::scene {

namespace {
using namespace entity3d::interfaces;
using ObjectId = common::GenericId<model::ModelObject>;

// The model object of id; null for tool ids and unknown objects.
const model::ModelObject* objectOf(const Scene& scene, const Entity3d_id& id) {
    const auto* objectId = std::get_if<ObjectId>(&id);
    return objectId ? model::access::model_object::find(*objectId, scene.getTopology()) : nullptr;
}
}  // namespace

entity3d::Processor createModelProcessor(Scene& scene) {
    entity3d::Processor processor;
    auto& identity = processor.registerInterface<Identity>();
    identity.get<Identity::contains>() = [&scene](const Entity3d_id& id) { return objectOf(scene, id) != nullptr; };
    identity.get<Identity::processorName>() = [] { return std::string("Model"); };
    return processor;
}

}  // namespace domain::scene
