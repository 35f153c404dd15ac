#include <gtest/gtest.h>

#include "domain/scene/model/base_editor_viewers/behaviour_editor.h"
#include "domain/scene/model/base_editor_viewers/behaviour_viewer.h"
#include "domain/scene/model/base_editor_viewers/data_editor.h"
#include "domain/scene/model/base_editor_viewers/data_viewer.h"
#include "domain/scene/model/base_editor_viewers/model_editor.h"
#include "domain/scene/model/base_editor_viewers/model_viewer.h"

namespace {

using namespace domain::scene::model;

// Binds only a topology.
struct TopologyOnly {
    Topology& topologyRef();
};

// Binds every piece, but gives read access where the editors write.
struct ReadOnlyPieces {
    const Topology& topologyRef() const;
    const Data_value_storage& staticFrameRef() const;
    const Animation_frames& animationFramesRef() const;
    const SettingsBuffer& settingsBufferRef() const;
    const descriptions::Storage& descriptionStorageRef() const;
};

// The host contracts refuse hosts that lack a piece or bind it with the wrong access, and
// accept the facades.
TEST(EditorHostConcepts, RefuseIncompleteOrReadOnlyHosts) {
    static_assert(!DataEditorHost<TopologyOnly>);
    static_assert(!BehaviourEditorHost<TopologyOnly>);
    static_assert(!ModelEditorHost<TopologyOnly>);
    static_assert(!DataViewerHost<TopologyOnly>);
    static_assert(!BehaviourViewerHost<TopologyOnly>);  // topologyRef() is not const
    static_assert(!BehaviourEditorHost<ReadOnlyPieces>);
    static_assert(BehaviourViewerHost<ReadOnlyPieces>);
    static_assert(ModelViewerHost<ReadOnlyPieces>);

    static_assert(DataEditorHost<DataEditor>);
    static_assert(BehaviourEditorHost<BehaviourEditor>);
    static_assert(ModelEditorHost<ModelEditor>);
    static_assert(DataViewerHost<DataViewer>);
    static_assert(BehaviourViewerHost<BehaviourViewer>);
    static_assert(ModelViewerHost<ModelViewer>);
    SUCCEED();
}

}  // namespace
