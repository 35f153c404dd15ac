#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// One audio track.
class Audio : public Behaviour {
public:
    Audio();
    ~Audio() override;

    // Path of the audio file that the track plays and whose waveform it draws (string data).
    DataRef<std::string> file_path;
    // How the track's waveform is shown in the timeline: 0 not shown; 1 shown only while the track's object is
    // selected; 2 always shown (int data, 0 while null).
    DataRefDef<int, 7> visible;
    // A muted track does not play (bool data, false while null).
    DataRefDef<bool, 5> mute;
    // The animation frame at which the track's sound begins (int data, 0 while null).
    DataRefDef<int, 7> start_frame;
    // Milliseconds of the file skipped at its start (int data, 0 while null).
    DataRefDef<int, 7> start_offset;
    // Milliseconds of sound played from start_offset on; a negative value plays to the end of the file (int data, 0
    // while null).
    DataRefDef<int, 7> duration;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
