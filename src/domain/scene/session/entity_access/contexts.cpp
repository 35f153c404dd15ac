#include "domain/scene/session/entity_access/contexts.h"

#include <algorithm>

#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/scene.h"
#include "domain/scene/session/entity_access/editor.h"
#include "domain/scene/session/session.h"

namespace domain::scene::session::entity_access {

using entity3d::interfaces::Executable;

ExecutionContext::ExecutionContext(const Scene& scene, Session& session) : scene_(scene), session_(session) {
    registered_.max_load_factor(1.0f);
    presetEntities_.max_load_factor(1.0f);
}

ExecutionContext::~ExecutionContext() {
    for (const auto& [processor, data] : registered_) {
        if (const auto* e = processor->findInterface<Executable>()) e->callIfDef<Executable::detachContext>(*this);
    }
}

bool ExecutionContext::registerProcessor(const entity3d::Processor& p) {
    auto [it, inserted] = registered_.try_emplace(&p);
    if (!inserted) return false;
    const auto* e = p.findInterface<Executable>();
    if (e) e->callIfDef<Executable::attachContext>(*this);
    std::vector<std::unique_ptr<tools::Data>> initial;
    if (e && e->isDef<Executable::initialToolData>()) initial = e->get<Executable::initialToolData>()();
    auto& entry = registered_.at(&p);
    for (const auto& data : initial) entry.push_back(data.get());
    for (auto& data : initial) session_.getChanger().setInitialData(std::move(data));
    return true;
}

void ExecutionContext::discardState(unsigned long frame) {
    for (const auto& [processor, data] : registered_) {
        if (const auto* e = processor->findInterface<Executable>()) e->callIfDef<Executable::restoreState>(frame, data);
    }
}

void ExecutionContext::addPresetEntities(EntitySet ids) {
    presetEntities_.merge(ids);
}

std::unique_ptr<ExecutionContext> prepareExecutionContext(const Scene& scene, Session& session) {
    return std::make_unique<ExecutionContext>(scene, session);
}

Editor UpdateContext::entityEditor() const {
    return Editor(scene.getTopology(), scene.getStatics(), scene.getSettings(), scene.get_layers(), update, processor,
                  frameStorage, changedEntities, changedData, frame, layouts);
}

float UpdateContext::frameFactor() const {
    const unsigned long a = range.start, b = range.end;
    if (b == noFrame || b < a || a == noFrame) return strength;
    if (scene.state.edit == State::Edit::CurrentFrame ||
        scene.state.intervalEditCurve == State::IntervalEditCurve::Step) {
        return strength;
    }
    const unsigned long c = scene.getCurrentFrame(true);
    const unsigned long f = std::clamp(c, a, b);
    const unsigned long i = frame;
    float x = 1.0f;
    if (i < f) {
        x = static_cast<float>(i - a) / static_cast<float>(f - a);
    } else if (f < b) {
        x = 1.0f - static_cast<float>(i - f) / static_cast<float>(b - f);
    }
    const float w = scene.state.intervalEditCurve == State::IntervalEditCurve::Linear ? x : x * x * (3.0f - 2.0f * x);
    return w * strength;
}

}  // namespace domain::scene::session::entity_access
