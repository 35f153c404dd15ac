#include "domain/scene/model/behaviours/audio.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Audio::Audio() = default;
Audio::~Audio() = default;

const Registration<Audio> audioRegistration{"Audio",
                                            "",
                                            {
                                                {"file_path", "", &Audio::file_path},
                                                {"visible", "", &Audio::visible},
                                                {"mute", "", &Audio::mute},
                                                {"start_frame", "", &Audio::start_frame},
                                                {"start_offset", "", &Audio::start_offset},
                                                {"duration", "", &Audio::duration},
                                            }};

}  // namespace domain::scene::model::behaviour
