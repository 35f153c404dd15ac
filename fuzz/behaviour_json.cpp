// Behaviour JSON: the "behaviours" array of a scene file, each element read as a behaviour;
// what reads is written and read again and must be equal.
// Documented failures: cereal::Exception (malformed JSON, members of the wrong type) and
// std::runtime_error (an unknown behaviour type, malformed id text).

#include "domain/scene/model/json/behaviour_json.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/json/archive_members.h"
#include "domain/scene/model/behaviour.h"
#include "fuzz_target.h"
#include "logger/scoped_logger.h"

namespace {

using domain::scene::model::Behaviour;

// The behaviour as the one element of a scene file's "behaviours" array.
std::string saveText(const Behaviour& behaviour) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "behaviours");
        archive.startNode();
        domain::scene::model::save(archive, behaviour);
        archive.finishNode();
        archive.finishNode();
    }
    return out.str();
}

// Reads each element of the text's "behaviours" array and hands it to read.
template <typename Read>
void loadText(const std::string& text, Read&& read) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    std::size_t count = 0;
    if (!common::json::enterOptionalArray(archive, "behaviours", count)) return;
    for (std::size_t i = 0; i < count; ++i) {
        common::json::enterObjectElement(archive);
        std::unique_ptr<Behaviour> behaviour;
        domain::scene::model::load(archive, behaviour);
        archive.finishNode();
        read(*behaviour);
    }
    archive.finishNode();
}

// The text of the behaviour without its field metadata, whose order in a file follows the
// in-memory map and may change between two writes of equal metadata.
std::string valuesText(const Behaviour& behaviour) {
    const std::unique_ptr<Behaviour> values = domain::scene::model::clone(behaviour);
    values->fieldsTopology.clear();
    return saveText(*values);
}

// Any failure here is a finding: what was read must write and read back equal.
void checkRoundTrip(const Behaviour& behaviour) {
    std::string first, second;
    bool sameMetadata = false;
    try {
        first = saveText(behaviour);
        loadText(first, [&](const Behaviour& again) {
            second = valuesText(again);
            sameMetadata = again.fieldsTopology == behaviour.fieldsTopology;
        });
        first = valuesText(behaviour);
    } catch (const std::exception& e) {
        vk_fuzz::finding(std::string("a behaviour read from a file does not write and read back: ") + e.what() + "\n" +
                         first);
    }
    if (second != first) vk_fuzz::finding("a behaviour changed on a round trip:\n" + first + "\n" + second);
    if (!sameMetadata) vk_fuzz::finding("a behaviour's field metadata changed on a round trip:\n" + first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    logging::ScopedLogger::enabled = false;
    try {
        loadText(vk_fuzz::text(data, size), checkRoundTrip);
    } catch (const cereal::Exception&) {
    } catch (const std::runtime_error&) {}
    return 0;
}
