#include "domain/scene/model/data.h"

namespace domain::scene::model {

const char* to_string(Data::Mode mode) {
    switch (mode) {
        case Data::Mode::Static:
            return "static";
        case Data::Mode::Animation:
            return "animation";
        case Data::Mode::Temporary:
            return "temporary";
    }
    return "unknown";
}

}  // namespace domain::scene::model
