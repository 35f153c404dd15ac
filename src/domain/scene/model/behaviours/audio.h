#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// One audio track.
class Audio : public Behaviour {
public:
    Audio();
    ~Audio() override;

    // File path (string data).
    DataRef<std::string> file_path;
    // Visible (int data, 0 while null).
    DataRefDef<int, 7> visible;
    // Mute (bool data, false while null).
    DataRefDef<bool, 5> mute;
    // Start frame (int data, 0 while null).
    DataRefDef<int, 7> start_frame;
    // Start offset (int data, 0 while null).
    DataRefDef<int, 7> start_offset;
    // Duration (int data, 0 while null).
    DataRefDef<int, 7> duration;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
