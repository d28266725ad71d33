# Bullet compiled from Debian's source package, for builds that cannot link the
# installed library: the browser build, and natively with TUMBLE_BULLET_FROM_SOURCE
# (the same physics code, built with the flags of this tree, in both builds).
#
#   include(DebianBullet)
#   tumble_add_debian_bullet(tumble_bullet)      # a static library target
#   target_link_libraries(x PRIVATE tumble_bullet)
#
# Exactly one Bullet: the version and the checksum of its Debian source
# description are pinned here, and the fetch refuses any other (the "same result
# everywhere" promise depends on exactly which Bullet is compiled). The source is
# unpacked once by tools/debian-source.sh into TUMBLE_DEPS_CACHE, which every
# build folder of the checkout shares (desktop, browser, sanitizer...), and
# patched there: cmake/patches/bullet-engine-trigonometry.patch turns Bullet's
# float trigonometry wrappers (LinearMath/btScalar.h) into calls of the engine's
# own functions, so that Bullet computes the same bits natively and in the
# browser. Only the three libraries the engine needs are built: LinearMath,
# BulletCollision and BulletDynamics, as a float build with the same
# definitions as Debian's package.

set(TUMBLE_BULLET_DEBIAN_VERSION "3.24+dfsg-2")
set(TUMBLE_BULLET_DSC_SHA256 "ce142e57647b58d72a976d5dd1612da8e305fe7374a356db474c21af271498c3")
set(TUMBLE_DEPS_CACHE "${PROJECT_SOURCE_DIR}/.cache/deps" CACHE PATH
    "Where Debian source packages are unpacked and patched, shared by every build folder")

function(tumble_add_debian_bullet target)
  set(patches "${PROJECT_SOURCE_DIR}/cmake/patches/bullet-engine-trigonometry.patch")
  file(MAKE_DIRECTORY "${TUMBLE_DEPS_CACHE}")
  # Two build folders configured at once share the cache: one fetches, the other waits.
  file(LOCK "${TUMBLE_DEPS_CACHE}/bullet.lock" GUARD FUNCTION TIMEOUT 1200)
  execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/tools/debian-source.sh" bullet "${TUMBLE_BULLET_DEBIAN_VERSION}"
            "${TUMBLE_BULLET_DSC_SHA256}" "${TUMBLE_DEPS_CACHE}" ${patches}
    OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS "${tree}/src/btBulletDynamicsCommon.h")
    message(FATAL_ERROR "Bullet: Debian's source package ${TUMBLE_BULLET_DEBIAN_VERSION} could not be "
                        "fetched, checked or patched (see the lines above)")
  endif()
  # Reconfigure when the patch changes, so the tree is remade from it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})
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
