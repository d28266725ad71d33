# Bullet compiled from Debian's source package, for builds that cannot link the
# installed library: the browser build, and natively with TUMBLE_BULLET_FROM_SOURCE
# (the same physics code, built with the flags of this tree, in both builds).
#
#   include(DebianBullet)
#   tumble_add_debian_bullet(tumble_bullet)      # a static library target
#   target_link_libraries(x PRIVATE tumble_bullet)
#
# The source is fetched once by tools/debian-source.sh with apt's own client and
# unpacked under TUMBLE_BULLET_SOURCE_CACHE (the build folder by default): later
# configures reuse it. Only the three libraries the engine needs are built:
# LinearMath, BulletCollision and BulletDynamics, as a float build with the same
# definitions as Debian's package.

set(TUMBLE_BULLET_SOURCE_CACHE "${CMAKE_BINARY_DIR}/_deps/bullet" CACHE PATH
    "Where Debian's bullet source package is unpacked (fetched once)")

function(tumble_add_debian_bullet target)
  set(tree_file "${TUMBLE_BULLET_SOURCE_CACHE}/tree.txt")
  if(EXISTS "${tree_file}")
    file(READ "${tree_file}" tree)
    string(STRIP "${tree}" tree)
  endif()
  if(NOT tree OR NOT EXISTS "${tree}/src/btBulletDynamicsCommon.h")
    message(STATUS "Bullet: fetching Debian's source package into ${TUMBLE_BULLET_SOURCE_CACHE}")
    execute_process(
      COMMAND "${PROJECT_SOURCE_DIR}/tools/debian-source.sh" bullet "${TUMBLE_BULLET_SOURCE_CACHE}"
      OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT EXISTS "${tree}/src/btBulletDynamicsCommon.h")
      message(FATAL_ERROR "Bullet: Debian's source package could not be fetched (see the lines above)")
    endif()
    file(WRITE "${tree_file}" "${tree}\n")
  endif()
  message(STATUS "Bullet: from source in ${tree}")

  set(sources)
  foreach(part LinearMath BulletCollision BulletDynamics)
    file(GLOB_RECURSE part_sources "${tree}/src/${part}/*.cpp")
    list(APPEND sources ${part_sources})
  endforeach()
  # Parts of those libraries that a rigid-body world of compounds, capsules, boxes
  # and convex hulls never reaches (GImpact meshes, multibodies, MLCP solvers,
  # vehicles, characters): a fifth less to compile, and a static library would
  # leave them out of the program anyway.
  list(FILTER sources EXCLUDE REGEX "/src/(BulletCollision/Gimpact|BulletDynamics/(Featherstone|MLCPSolvers|Vehicle|Character))/")
  add_library(${target} STATIC ${sources})
  # Bullet's headers include each other relative to src/; users include <btBulletDynamicsCommon.h>.
  target_include_directories(${target} SYSTEM PUBLIC "${tree}/src")
  target_compile_definitions(${target} PRIVATE SKIP_SOFT_BODY_MULTI_BODY_DYNAMICS_WORLD USE_GRAPHICAL_BENCHMARK)
  # Bullet is third-party code: its warnings are not ours to fix.
  target_compile_options(${target} PRIVATE -w)
  set_target_properties(${target} PROPERTIES CXX_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
endfunction()
