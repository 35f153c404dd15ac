#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/generic_id.h"
#include "common/guid.h"
#include "domain/scene/model/data_value_storage.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting_value.h"

namespace domain::hierarchy_update {
struct Group;
}
namespace domain::scene::layers {
struct Layers;
class Editor;
}  // namespace domain::scene::layers

namespace domain::scene::model {

class Topology;
class DataEditor;
class BehaviourEditor;
namespace descriptions {
class Storage;
}
namespace behaviour {
class Basic;
}

// Creates, renames, retypes, moves and deletes a scene's model objects, and fills a new
// scene with its default constants. Stateless: every operation receives the editors and
// scene pieces it works on. Nothing is rolled back here: the edit session does that.
class ModelEditorBaseImpl {
public:
    using ObjectId = common::GenericId<ModelObject>;
    using ObjectIds = std::unordered_set<ObjectId>;
    using GroupId = common::GenericId<hierarchy_update::Group>;
    // The layer that the layer selection puts new objects on (its top-most selected
    // layer, or the default layer); empty when there is no selection.
    using TopLayer = std::function<Guid()>;
    // Creates the data of a new object's Basic in the given group and stores their ids.
    using FillBasic = std::function<void(behaviour::Basic&, const GroupId&)>;

    // Adds an object with its rig-graph groups, layer entry and Basic behaviour with its
    // five data (two linked to standard descriptions). Returns objectId.
    static ObjectId addObject(DataEditor& dataEditor, BehaviourEditor& behaviourEditor, layers::Layers* layers,
                              const TopLayer& topLayer, const std::string& name, const GroupId& parentGroupId,
                              const ObjectId& objectId);
    // The same with the Basic's data made by fillBasic. Refuses a null or taken id before
    // any change (std::runtime_error).
    static ObjectId addObject(BehaviourEditor& behaviourEditor, layers::Layers* layers, const TopLayer& topLayer,
                              const std::string& name, const GroupId& parentGroupId, const FillBasic& fillBasic,
                              const ObjectId& objectId);
    // Renames the object and its rig-graph group.
    static void setObjectName(Topology& topology, const ObjectId& objectId, const std::string& name);
    // Sets the object's readable type name, mirrored into its Basic's "Type Selectable" data.
    static void setObjectTypeName(DataEditor& dataEditor, const ObjectId& objectId, const std::string& typeName);
    // Deletes the objects, with every mesh object that links one of them, and everything
    // hanging on them: rig-graph groups, behaviours and references to them, data,
    // settings and layer entries; then re-keys the layers' per-object setting tables.
    static void deleteObjects(BehaviourEditor& behaviourEditor, DataEditor& dataEditor, layers::Layers* layers,
                              const ObjectIds& objectIds, bool closeConnections);
    // Removes only the objects' data and settings.
    static void deleteSources(DataEditor& dataEditor, const ObjectIds& objectIds);
    // Takes the objects (those on a layer) off their layers with their setting bytes.
    static void cleanLayers(layers::Layers* layers, const ObjectIds& objectIds, const Topology& topology);
    // Moves the objects, with their interpolation-controller partners, to the layer.
    static void moveObjectsToLayer(const Topology& topology, layers::Layers* layers,
                                   const std::vector<ObjectId>& objectIds, const Guid& layerId);
    // Creates the scene's default constants; a second call adds nothing.
    static void initDefaultConstants(DataEditor& dataEditor);

    // The rig graph's root group, where new objects go by default.
    static GroupId rootGroupId(const Topology& topology);
    // A data editor over the pieces, with the layers' container when there are layers.
    static DataEditor dataEditor(Topology& topology, Data_value_storage& staticFrame, Animation_frames& animationFrames,
                                 SettingsBuffer& settingsBuffer, descriptions::Storage* descriptionStorage,
                                 layers::Layers* layers);
    // Throws "ModelEditor::getLayersEditor: no layers!" without layers.
    static layers::Editor layersEditor(layers::Layers* layers);
};

}  // namespace domain::scene::model
