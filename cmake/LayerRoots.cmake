# Include roots per layer. Every #include names its layer's folder
# ("engine/render/Camera.h", "core/views/AbstractView.h"), so a target that had
# the repository root as include path could reach every layer. Instead each layer
# gets a root of its own in the build tree, holding a single link named after the
# layer's folder; a target sees its own root and, through its links, the roots of
# the layers below it. An #include of a layer the target does not link then does
# not compile. (The include-matrix test checks the finer rules: engine
# subsystems, third-party headers.)
#
#   tumble_layer_root(tumble_core core)   # tumble_core and its users see core/
#
# The links point into the repository (the parent of this cmake/ folder), also
# when another project (the fuzz targets') adds the layers' CMakeLists.
get_filename_component(TUMBLE_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
function(tumble_layer_root target folder)
  set(root "${CMAKE_BINARY_DIR}/layer-roots/${folder}")
  file(MAKE_DIRECTORY "${root}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(CREATE_LINK "${TUMBLE_SOURCE_ROOT}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
