#include "domain/scene/commands/delete_selected_objects_command.h"

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/entity3d/processors_storage.h"
#include "domain/scene/scene.h"

namespace domain::scene {

void deleteEntity3dProcessor(Scene& scene, const std::unordered_set<Entity3d_id>& ids) {
    using entity3d::interfaces::Deletion;
    const auto* processor = entity3d::findProcessor(ids, scene.getEntity3dProcessors());
    if (!processor) return;
    if (const auto* deletion = processor->findInterface<Deletion>()) deletion->callIfDef<Deletion::deleteObjects>();
}

}  // namespace domain::scene
