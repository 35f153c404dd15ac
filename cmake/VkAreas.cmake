# Areas of the tests and benchmarks of each library: tests/<library>/<area>/ and
# bench/<library>/<area>/; a folder joins the build once it has its CMakeLists.txt.
set(VK_FLAT_AREAS logsink datarecord logsetup zvk_zip)
set(VK_BASEUTIL_AREAS core math geometry optimizers mesh)
set(VK_SCENECORE_AREAS
  model
  model_access
  descriptions
  editors
  behaviours
  collision
  collision_layer
  collision_scene
  scene
  entity
  model_editor
  layers
  interpolation
  rig_engine
)

# vk_add_area_subdirectories(): adds this folder's areas (tests/ or bench/).
function(vk_add_area_subdirectories)
  vk_add_subdirectories(${VK_FLAT_AREAS})
  foreach(area IN LISTS VK_BASEUTIL_AREAS)
    vk_add_subdirectories(baseutil/${area})
  endforeach()
  foreach(area IN LISTS VK_SCENECORE_AREAS)
    vk_add_subdirectories(scenecore/${area})
  endforeach()
endfunction()
