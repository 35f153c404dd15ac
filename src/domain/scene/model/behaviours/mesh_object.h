#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

class Dynamic;
class Material;
class TextureContainer;

// The renderable mesh of a model object.
class MeshObject : public Behaviour {
public:
    MeshObject();
    ~MeshObject() override;

    // Mesh (a Mesh asset).
    AssetRef<assets::Mesh> mesh;
    // Mesh dependency (a MeshDependency asset).
    AssetRef<assets::MeshDependency> mesh_dependency;
    // Mesh blendshapes (MeshBlendshape assets).
    std::vector<AssetRef<assets::MeshBlendshape>> mesh_blendshapes;
    // A list of Joints linked to the mesh.
    std::vector<ObjectId> linked_objects;
    // Textures (a TextureContainer).
    BehaviourRef<TextureContainer> textures;
    // Bind Shape Matrix (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> bindShapeMatrix;
    // Render layer (int data, 0 while null).
    DataRefDef<int, 7> render_layer;
    // If this is enabled, the mesh object is rendered as transparent (bool data, false while null).
    DataRefDef<bool, 5> is_transparent;
    // Defines if the object should be rendered as two side object (bool data, false while null).
    DataRefDef<bool, 5> is_both_side;
    // If this is enabled, textures applied to the mesh are always visible, event under Edit Modes (bool data, false while null).
    DataRefDef<bool, 5> always_show_textures;
    // If this is enabled, the mesh object is not affected by hiding or unhiding Joints linked to it (bool data, false while null).
    DataRefDef<bool, 5> ignore_joints_visibility;
    // Use color (bool data, false while null).
    DataRefDef<bool, 5> use_color;
    // Color (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // Blendshapes data (Dynamic behaviours).
    std::vector<BehaviourRef<Dynamic>> blendshapes_data;
    // Materials (Material behaviours).
    std::vector<BehaviourRef<Material>> materials;
    // Materials link (a MaterialsLink asset).
    AssetRef<assets::MaterialsLink> materials_link;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
