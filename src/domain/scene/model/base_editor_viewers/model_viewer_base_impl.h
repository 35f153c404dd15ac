#pragma once

#include <string>
#include <vector>

#include "common/generic_id.h"
#include "domain/scene/model/model_object.h"

namespace domain::scene::model {

class Topology;

// Read-only questions about model objects. Stateless; takes the topology as an argument.
class ModelViewerBaseImpl {
public:
    using ObjectId = common::GenericId<ModelObject>;

    // The object's name; std::runtime_error "setObjectName: couldn't find object with id {}".
    static std::string getObjectName(const Topology& topology, const ObjectId& objectId);
    // The object's type name; std::runtime_error "Object with id {} doesn't exist".
    static std::string getObjectTypeName(const Topology& topology, const ObjectId& objectId);
    // Every object id in insertion order.
    static std::vector<ObjectId> getObjects(const Topology& topology);
    // The ids of the objects bearing exactly this name, in insertion order.
    static std::vector<ObjectId> getObjects(const Topology& topology, const std::string& name);
};

}  // namespace domain::scene::model
