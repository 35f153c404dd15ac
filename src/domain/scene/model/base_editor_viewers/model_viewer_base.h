#pragma once

#include <concepts>

#include "domain/scene/model/base_editor_viewers/model_viewer_base_impl.h"

namespace domain::scene::model {

// The topology a ModelViewerBase host binds.
template <class Host>
concept ModelViewerHost = requires(const Host& host) {
    { host.topologyRef() } -> std::same_as<const Topology&>;
};

// Gives Host (a ModelViewerHost) the model viewer's queries on the topology it binds.
template <class Host>
class ModelViewerBase {
    using Impl = ModelViewerBaseImpl;

public:
    using ObjectId = Impl::ObjectId;

    std::string getObjectName(const ObjectId& objectId) const { return Impl::getObjectName(topo(), objectId); }
    std::string getObjectTypeName(const ObjectId& objectId) const { return Impl::getObjectTypeName(topo(), objectId); }
    std::vector<ObjectId> getObjects() const { return Impl::getObjects(topo()); }
    std::vector<ObjectId> getObjects(const std::string& name) const { return Impl::getObjects(topo(), name); }

private:
    const Topology& topo() const {
        static_assert(ModelViewerHost<Host>);
        return static_cast<const Host&>(*this).topologyRef();
    }
};

}  // namespace domain::scene::model
