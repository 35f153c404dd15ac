#include "domain/scene/model/behaviours/material.h"

#include "domain/scene/model/behaviours/detail/registration.h"

namespace domain::scene::model::behaviour {

Material::Material() = default;
Material::~Material() = default;

const Registration<Material> materialRegistration{
    "Material",
    "",
    {
        {"name", "", &Material::name},
        {"base_color", "", &Material::base_color},
        {"base_color_factor", "", &Material::base_color_factor},
        {"emissive_color", "", &Material::emissive_color},
        {"emissive_color_factor", "", &Material::emissive_color_factor},
        {"roughness", "", &Material::roughness},
        {"metallic", "", &Material::metallic},
        {"reflectance", "", &Material::reflectance},
        {"ambient_occlusion", "", &Material::ambient_occlusion},
        {"sheen_color", "", &Material::sheen_color},
        {"sheen_roughness", "", &Material::sheen_roughness},
        {"clear_coat", "", &Material::clear_coat},
        {"clear_coat_roughness", "", &Material::clear_coat_roughness},
        {"normal_map", "", &Material::normal_map},
        {"base_color_map", "", &Material::base_color_map},
        {"emissive_color_map", "", &Material::emissive_color_map},
        {"roughness_map", "", &Material::roughness_map},
        {"roughness_channel", "", &Material::roughness_channel},
        {"metallic_map", "", &Material::metallic_map},
        {"metallic_channel", "", &Material::metallic_channel},
        {"reflectance_map", "", &Material::reflectance_map},
        {"reflectance_channel", "", &Material::reflectance_channel},
        {"ambient_occlusion_map", "", &Material::ambient_occlusion_map},
        {"ambient_occlusion_channel", "", &Material::ambient_occlusion_channel},
        {"normal_map_asset", "", &Material::normal_map_asset},
        {"base_color_map_asset", "", &Material::base_color_map_asset},
        {"emissive_color_map_asset", "", &Material::emissive_color_map_asset},
        {"roughness_map_asset", "", &Material::roughness_map_asset},
        {"metallic_map_asset", "", &Material::metallic_map_asset},
        {"reflectance_map_asset", "", &Material::reflectance_map_asset},
        {"ambient_occlusion_map_asset", "", &Material::ambient_occlusion_map_asset},
    }};

}  // namespace domain::scene::model::behaviour
