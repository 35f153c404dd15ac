#include "domain/scene/update_editor/object_nodes/object.h"

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/group/group.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/update_editor.h"
#include "domain/scene/update_editor/update_model_editor.h"

namespace domain::update_editor {

namespace hu = hierarchy_update;

namespace {
hu::GroupId rootGroupOf(UpdateEditor* editor, const hu::ObjectId& id) {
    return EditorRef(editor).editor()->update().objectById(id).rootGroupId;
}
}  // namespace

Object::Object(const hu::ObjectId& id, UpdateEditor* editor)
    : Node(id, editor), objectId_(id), rootGroup_(rootGroupOf(editor, id), editor) {}

std::string Object::name() const {
    return scene::model::access::model_object::get(objectId_, ed().topology()).name;
}

void Object::setName(const std::string& name) {
    UpdateModelEditor(ed()).setObjectName(objectId_, name);
}

Attributes Object::inputs() const {
    return rootGroup_.inputs();
}

Attributes Object::outputs() const {
    return rootGroup_.outputs();
}

std::shared_ptr<InterfaceAttribute> Object::addInput(const std::string& name) {
    return rootGroup_.addInput(name);
}

std::shared_ptr<InterfaceAttribute> Object::addOutput(const std::string& name) {
    return rootGroup_.addOutput(name);
}

Position Object::position() const {
    return rootGroup_.position();
}

void Object::setPosition(std::int32_t x, std::int32_t y) {
    rootGroup_.setPosition(x, y);
}

void Object::clearPosition() {
    rootGroup_.clearPosition();
}

}  // namespace domain::update_editor
