#pragma once

#include <memory>

namespace cereal {
class JSONInputArchive;
class JSONOutputArchive;
}  // namespace cereal

namespace domain::scene::model {

class Behaviour;

// Writes behaviour into the archive's current JSON object: "type" (the class's registered
// name), "id", "hidden" (only when hidden), one member per reflected property in
// registration order (text, id text, or an array of id texts), then "fieldsTopology" when
// the behaviour has field metadata. Throws std::runtime_error "unknown rttr type(...)" for
// a property of a type outside the property type list.
void save(cereal::JSONOutputArchive& archive, const Behaviour& behaviour);

// Reads a behaviour from the archive's current JSON object and hands it to out; its owner
// id is null. Every member is optional. A "type" that names no behaviour class throws
// std::runtime_error "failed load behaviour(...)" before anything is created and leaves
// out as it was; so does a malformed id text or a member of the wrong JSON type met before
// the hand-over (the JSON layer's exceptions). Field metadata are read after the hand-over.
void load(cereal::JSONInputArchive& archive, std::unique_ptr<Behaviour>& out);

}  // namespace domain::scene::model
