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

    // The Mesh asset with the geometry (positions, normals, texture coordinates, polygons of 3 or 4 vertices) (a Mesh
    // asset).
    AssetRef<assets::Mesh> mesh;
    // The MeshDependency asset, the skin: for every mesh position its joint influences (joint index, weight) and one
    // inverse bind matrix per joint (a MeshDependency asset).
    AssetRef<assets::MeshDependency> mesh_dependency;
    // The blend-shape targets of the mesh, as MeshBlendshape assets, in order; each asset holds one or more channels
    // (MeshBlendshape assets).
    std::vector<AssetRef<assets::MeshBlendshape>> mesh_blendshapes;
    // The joint objects that deform the mesh, in skin order: joint index k of the skin refers to entry k of
    // linked_objects.
    std::vector<ObjectId> linked_objects;
    // An image sequence for the mesh (a TextureContainer).
    BehaviourRef<TextureContainer> textures;
    // A matrix applied to every mesh position before skinning (Matrix4f data, identity while null).
    DataRefDef<Matrix4f, 11> bindShapeMatrix;
    // Which of the viewport's opaque mesh passes draws the mesh (int data, 0 while null).
    DataRefDef<int, 7> render_layer;
    // When true, the mesh is drawn by the transparent pass instead of its opaque pass (bool data, false while null).
    DataRefDef<bool, 5> is_transparent;
    // When true, both faces of every polygon are drawn (no back-face culling) (bool data, false while null).
    DataRefDef<bool, 5> is_both_side;
    // When true, the mesh's materials and textures stay visible in viewport modes that otherwise hide materials (such
    // as the point controller editing mode) (bool data, false while null).
    DataRefDef<bool, 5> always_show_textures;
    // When false (the default), the viewport gives every linked object a visibility factor (1 shown (bool data, false
    // while null).
    DataRefDef<bool, 5> ignore_joints_visibility;
    // A switch and a colour (three floats) for the mesh; they are edited, saved and copied like every property (bool
    // data, false while null).
    DataRefDef<bool, 5> use_color;
    // A switch and a colour (three floats) for the mesh; they are edited, saved and copied like every property
    // (Vector3f data, zero while null).
    DataRefDef<Vector3f, 12> color;
    // The Dynamic behaviours that hold the blend-shape weights as float Data in their datas lists (Dynamic behaviours).
    std::vector<BehaviourRef<Dynamic>> blendshapes_data;
    // The mesh's materials, in order; the MaterialsLink asset gives each polygon an index into this list (Material
    // behaviours).
    std::vector<BehaviourRef<Material>> materials;
    // The MaterialsLink asset: one signed 64-bit material index per polygon of the mesh (polygon i is vertices i times
    // n to i times n + n - 1 of the mesh's (a MaterialsLink asset).
    AssetRef<assets::MaterialsLink> materials_link;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
