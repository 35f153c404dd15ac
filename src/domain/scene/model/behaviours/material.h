#pragma once

#include "domain/scene/model/behaviours/member_types.h"

namespace domain::scene::model::behaviour {

// One physically based material of a mesh (metallic-roughness model with sheen and clear coat).
class Material : public Behaviour {
public:
    Material();
    ~Material() override;

    // The material's name; the importers pass the source material's name when they create the behaviour (string data).
    DataRef<std::string> name;
    // Base color (Vector3f data, (1, 1, 1) while null).
    DataRefDef<Vector3f, 1> base_color;
    // Base color factor (float data, 0 while null).
    DataRefDef<float, 9> base_color_factor;
    // Emissive color (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> emissive_color;
    // Emissive color factor (float data, 0 while null).
    DataRefDef<float, 9> emissive_color_factor;
    // Roughness (float data, 1 while null).
    DataRefDef<float, 10> roughness;
    // Metallic (float data, 0 while null).
    DataRefDef<float, 9> metallic;
    // Reflectance (float data, 0 while null).
    DataRefDef<float, 9> reflectance;
    // Ambient occlusion (float data, 0 while null).
    DataRefDef<float, 9> ambient_occlusion;
    // Sheen color (Vector3f data, zero while null).
    DataRefDef<Vector3f, 0> sheen_color;
    // Sheen roughness (float data, 0 while null).
    DataRefDef<float, 9> sheen_roughness;
    // Clear coat (float data, 1 while null).
    DataRefDef<float, 10> clear_coat;
    // Clear coat roughness (float data, 0 while null).
    DataRefDef<float, 9> clear_coat_roughness;
    // Base color map (string data).
    DataRef<std::string> base_color_map;
    // Normal map (string data).
    DataRef<std::string> normal_map;
    // Emissive color map (string data).
    DataRef<std::string> emissive_color_map;
    // Roughness map (string data).
    DataRef<std::string> roughness_map;
    // Roughness channel (int data, 0 while null).
    DataRefDef<int, 7> roughness_channel;
    // Metallic map (string data).
    DataRef<std::string> metallic_map;
    // Metallic channel (int data, 0 while null).
    DataRefDef<int, 7> metallic_channel;
    // Reflectance map (string data).
    DataRef<std::string> reflectance_map;
    // Reflectance channel (int data, 0 while null).
    DataRefDef<int, 7> reflectance_channel;
    // Ambient occlusion map (string data).
    DataRef<std::string> ambient_occlusion_map;
    // Ambient occlusion channel (int data, 0 while null).
    DataRefDef<int, 7> ambient_occlusion_channel;
    // Normal map asset (a Texture asset).
    AssetRef<assets::Texture> normal_map_asset;
    // Base color map asset (a Texture asset).
    AssetRef<assets::Texture> base_color_map_asset;
    // Emissive color map asset (a Texture asset).
    AssetRef<assets::Texture> emissive_color_map_asset;
    // Roughness map asset (a Texture asset).
    AssetRef<assets::Texture> roughness_map_asset;
    // Metallic map asset (a Texture asset).
    AssetRef<assets::Texture> metallic_map_asset;
    // Reflectance map asset (a Texture asset).
    AssetRef<assets::Texture> reflectance_map_asset;
    // Ambient occlusion map asset (a Texture asset).
    AssetRef<assets::Texture> ambient_occlusion_map_asset;

    RTTR_ENABLE(Behaviour)
};

}  // namespace domain::scene::model::behaviour
