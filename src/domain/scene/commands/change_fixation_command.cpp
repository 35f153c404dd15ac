#include "domain/scene/commands/change_fixation_command.h"

#include <unordered_map>
#include <vector>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/scene.h"
#include "domain/scene/selector/selector.h"

namespace domain::scene {

void changeFixationCommand(Scene& scene) {
    using entity3d::interfaces::FixationState;
    std::vector<std::pair<const entity3d::Processor*, std::unordered_set<Entity3d_id>>> targets;
    bool allFixed = true;
    bool any = false;
    for (const auto& part : scene.getSelector().getAllParts()) {
        const auto& processor = part.getProcessor();
        const auto* fixation = processor.findInterface<FixationState>();
        if (!fixation || !fixation->isDef<FixationState::isFixed>() || !fixation->isDef<FixationState::setFixed>()) {
            continue;
        }
        const auto& canFix = fixation->get<FixationState::hasFixation>();
        auto& ids = targets.emplace_back(&processor, std::unordered_set<Entity3d_id>{}).second;
        for (const auto& id : *part.ids) {
            if (!canFix || !canFix(id)) continue;
            ids.insert(id);
            if (allFixed && !fixation->get<FixationState::isFixed>()(id)) allFixed = false;
            any = true;
        }
    }
    if (!any) return;
    const bool fixed = !allFixed;
    scene.inSession("Set Fixation", [&](session::Session& session) {
        for (const auto& [processor, ids] : targets) {
            const auto* fixation = processor->findInterface<FixationState>();
            // An empty method here fails the session with std::bad_function_call.
            const std::function<void(const std::unordered_set<Entity3d_id>&, bool, session::Session&)> setFixed =
                fixation ? fixation->get<FixationState::setFixed>() : nullptr;
            setFixed(ids, fixed, session);
        }
    });
}

}  // namespace domain::scene
