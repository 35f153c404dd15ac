#include "domain/scene/model/behaviours/material.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Material::Material() = default;
Material::~Material() = default;

namespace {

void registerMaterial() {
    rttr::registration::class_<Material> registration("Material");
    reg_class(registration, "");
    reg_property(registration, "name", "", &Material::name);
    reg_property(registration, "base_color", "", &Material::base_color);
    reg_property(registration, "base_color_factor", "", &Material::base_color_factor);
    reg_property(registration, "emissive_color", "", &Material::emissive_color);
    reg_property(registration, "emissive_color_factor", "", &Material::emissive_color_factor);
    reg_property(registration, "roughness", "", &Material::roughness);
    reg_property(registration, "metallic", "", &Material::metallic);
    reg_property(registration, "reflectance", "", &Material::reflectance);
    reg_property(registration, "ambient_occlusion", "", &Material::ambient_occlusion);
    reg_property(registration, "sheen_color", "", &Material::sheen_color);
    reg_property(registration, "sheen_roughness", "", &Material::sheen_roughness);
    reg_property(registration, "clear_coat", "", &Material::clear_coat);
    reg_property(registration, "clear_coat_roughness", "", &Material::clear_coat_roughness);
    reg_property(registration, "normal_map", "", &Material::normal_map);
    reg_property(registration, "base_color_map", "", &Material::base_color_map);
    reg_property(registration, "emissive_color_map", "", &Material::emissive_color_map);
    reg_property(registration, "roughness_map", "", &Material::roughness_map);
    reg_property(registration, "roughness_channel", "", &Material::roughness_channel);
    reg_property(registration, "metallic_map", "", &Material::metallic_map);
    reg_property(registration, "metallic_channel", "", &Material::metallic_channel);
    reg_property(registration, "reflectance_map", "", &Material::reflectance_map);
    reg_property(registration, "reflectance_channel", "", &Material::reflectance_channel);
    reg_property(registration, "ambient_occlusion_map", "", &Material::ambient_occlusion_map);
    reg_property(registration, "ambient_occlusion_channel", "", &Material::ambient_occlusion_channel);
    reg_property(registration, "normal_map_asset", "", &Material::normal_map_asset);
    reg_property(registration, "base_color_map_asset", "", &Material::base_color_map_asset);
    reg_property(registration, "emissive_color_map_asset", "", &Material::emissive_color_map_asset);
    reg_property(registration, "roughness_map_asset", "", &Material::roughness_map_asset);
    reg_property(registration, "metallic_map_asset", "", &Material::metallic_map_asset);
    reg_property(registration, "reflectance_map_asset", "", &Material::reflectance_map_asset);
    reg_property(registration, "ambient_occlusion_map_asset", "", &Material::ambient_occlusion_map_asset);
}

// Registers while the library loads, before any behaviour is created or looked up.
const bool materialRegistered = (registerMaterial(), true);

}  // namespace

}  // namespace domain::scene::model::behaviour
