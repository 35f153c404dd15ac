#pragma once

// The event signals of a Scene and the bodies of Scene::connect and Scene::sendSignal.
// Only the units that connect listeners or send events include it, so that the signals
// and the event types stay out of scene.h.

#include <exception>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "domain/scene/events.h"
#include "domain/scene/scene.h"
#include "logger/scoped_logger.h"

namespace domain::scene {

struct Scene::Signals {
    // One signal per event type.
    std::tuple<boost::signals2::signal<void(const events::Change_tool_data&)>,
               boost::signals2::signal<void(const events::Modify_scene&)>,
               boost::signals2::signal<void(const events::Description_selected&)>,
               boost::signals2::signal<void(const events::Change_bounds&)>,
               boost::signals2::signal<void(const events::BeforeInterpolation&)>,
               boost::signals2::signal<void(const events::AdditiveLayersManagerChanged&)>>
        byEvent;
    // The scene's own listeners; declared after the signals, so they disconnect first.
    std::vector<boost::signals2::scoped_connection> own;
};

template <class E>
auto& Scene::signal() const {
    return std::get<boost::signals2::signal<void(const E&)>>(signals_->byEvent);
}

template <class E, class F>
boost::signals2::scoped_connection Scene::connect(const char* name, F&& listener) const {
    return signal<E>().connect([name, listener = std::forward<F>(listener)](const E& event) {
        try {
            listener(event);
        } catch (const std::exception& e) {
            VK_LOG(Error) << "Exception from scene listener '" << name << "': " << e.what();
            throw;
        } catch (...) {
            VK_LOG(Error) << "Exception from scene listener '" << name << "'";
            throw;
        }
    });
}

template <class E>
void Scene::sendSignal(const E& event) const {
    try {
        signal<E>()(event);
    } catch (const std::exception& e) {
        onExceptionFromSignal(e.what());
    } catch (...) {
        onExceptionFromSignal("unknown exception");
    }
}

}  // namespace domain::scene
