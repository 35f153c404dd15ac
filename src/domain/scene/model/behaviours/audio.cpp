#include "domain/scene/model/behaviours/audio.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Audio::Audio() = default;
Audio::~Audio() = default;

namespace {

void registerAudio() {
    rttr::registration::class_<Audio> registration("Audio");
    reg_class(registration, "");
    reg_property(registration, "file_path", "", &Audio::file_path);
    reg_property(registration, "visible", "", &Audio::visible);
    reg_property(registration, "mute", "", &Audio::mute);
    reg_property(registration, "start_frame", "", &Audio::start_frame);
    reg_property(registration, "start_offset", "", &Audio::start_offset);
    reg_property(registration, "duration", "", &Audio::duration);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool audioRegistered = (registerAudio(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
