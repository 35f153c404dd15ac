// Mesh, material, texture, camera, light, audio and export behaviours.
// The class sources are compiled together: the registry templates are costly to
// instantiate, and one translation unit per group shares that cost.

#include "domain/scene/model/behaviours/audio.cpp"
#include "domain/scene/model/behaviours/camera.cpp"
#include "domain/scene/model/behaviours/camera_params.cpp"
#include "domain/scene/model/behaviours/custom_camera.cpp"
#include "domain/scene/model/behaviours/fbx_export.cpp"
#include "domain/scene/model/behaviours/material.cpp"
#include "domain/scene/model/behaviours/mesh_object.cpp"
#include "domain/scene/model/behaviours/point_light.cpp"
#include "domain/scene/model/behaviours/spot_light.cpp"
#include "domain/scene/model/behaviours/texture_container.cpp"
