#pragma once

#include "domain/scene/model/base_editor_viewers/model_viewer_base_impl.h"

namespace domain::scene::model {

// Gives Host the model viewer's queries on the topology Host binds (topologyRef()).
template <class Host>
class ModelViewerBase {
    using Impl = ModelViewerBaseImpl;

public:
    using ObjectId = Impl::ObjectId;

    std::string getObjectName(const ObjectId& objectId) const { return Impl::getObjectName(topo(), objectId); }
    std::string getObjectTypeName(const ObjectId& objectId) const {
        return Impl::getObjectTypeName(topo(), objectId);
    }
    std::vector<ObjectId> getObjects() const { return Impl::getObjects(topo()); }
    std::vector<ObjectId> getObjects(const std::string& name) const { return Impl::getObjects(topo(), name); }

private:
    const Topology& topo() const { return static_cast<const Host&>(*this).topologyRef(); }
};

}  // namespace domain::scene::model
