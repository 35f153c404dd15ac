#include "domain/scene/model/topology.h"

#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/model/behaviour_container.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/data_container.h"
#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace domain::scene::model {

namespace detail {
common::GenericId<ModelObject> parent(const Behaviour& behaviour) {
    if (const auto* basic = dynamic_cast<const behaviour::Basic*>(&behaviour)) {
        return basic->parent;
    }
    return {};
}
}  // namespace detail

Topology::Topology()
    : data_(common::PimplPtr<DataContainer>::make()),
      settings_(common::PimplPtr<SettingContainer>::make()),
      behaviours_(common::PimplPtr<BehaviourContainer>::make()),
      objects_(common::PimplPtr<ModelObjectContainer>::make()),
      hierarchyUpdate_(common::PimplPtr<hierarchy_update::HierarchyUpdate>::make(
          hierarchy_update::HierarchyUpdate::withRootGroup("root"))),
      dataClusters_(common::PimplPtr<DataClustersSource>::make()) {}

Topology::Topology(const Topology& other)
    : data_(common::PimplPtr<DataContainer>::make(*other.data_)),
      settings_(common::PimplPtr<SettingContainer>::make(*other.settings_)),
      behaviours_(common::PimplPtr<BehaviourContainer>::make(*other.behaviours_)),
      objects_(common::PimplPtr<ModelObjectContainer>::make(*other.objects_)),
      hierarchyUpdate_(common::PimplPtr<hierarchy_update::HierarchyUpdate>::make(*other.hierarchyUpdate_)),
      dataClusters_(common::PimplPtr<DataClustersSource>::make(*other.dataClusters_)) {}

Topology::Topology(Topology&& other)
    : data_(common::PimplPtr<DataContainer>::make(std::move(*other.data_))),
      settings_(common::PimplPtr<SettingContainer>::make(std::move(*other.settings_))),
      behaviours_(common::PimplPtr<BehaviourContainer>::make(std::move(*other.behaviours_))),
      objects_(common::PimplPtr<ModelObjectContainer>::make(std::move(*other.objects_))),
      hierarchyUpdate_(common::PimplPtr<hierarchy_update::HierarchyUpdate>::make(std::move(*other.hierarchyUpdate_))),
      dataClusters_(common::PimplPtr<DataClustersSource>::make(std::move(*other.dataClusters_))) {}

Topology& Topology::operator=(Topology&& other) {
    if (this != &other) {
        data_->swap(*other.data_);
        settings_->swap(*other.settings_);
        behaviours_->swap(*other.behaviours_);
        objects_->swap(*other.objects_);
        // Undo and redo run this assignment as their swap: each side must keep the other's
        // complete state, so nothing here may be moved out.
        hierarchyUpdate_->swap(*other.hierarchyUpdate_);
        dataClusters_->swap(*other.dataClusters_);
    }
    return *this;
}

Topology::~Topology() = default;

void Topology::copy(const Topology& other) {
    if (this == &other) {
        return;
    }
    DataContainer data(*other.data_);
    data_->swap(data);
    SettingContainer settings(*other.settings_);
    settings_->swap(settings);
    *objects_ = *other.objects_;
    *hierarchyUpdate_ = *other.hierarchyUpdate_;
    behaviours_->clear();
    for (const auto& holder : other.behaviours_->get<index::Sequence>()) {
        detail::BehaviourPtr own = holder;
        own.detach();
        behaviours_->insert(std::move(own));
    }
    *dataClusters_ = *other.dataClusters_;
}

void reserveData(Topology& topology, std::size_t n) {
    topology.data().reserve(n);
}
void reserveSettings(Topology& topology, std::size_t n) {
    topology.settings().reserve(n);
}
void reserveBehaviours(Topology& topology, std::size_t n) {
    topology.behaviours().reserve(n);
}
void reserveObjects(Topology& topology, std::size_t n) {
    topology.objects().reserve(n);
}

}  // namespace domain::scene::model
