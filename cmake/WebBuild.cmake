# The browser build (emscripten): the libraries the engine needs, without the
# desktop ones. Included by the top-level CMakeLists when the toolchain is emscripten.
#
# - GLM, nlohmann/json and stb are header libraries from Debian's packages. The
#   system include folder cannot be put on the search path (its C library headers
#   would shadow emscripten's), so their folders are linked into a staging folder.
# - Window, input and GL come from emscripten's html5 API and WebGL2 (no SDL port:
#   it would be downloaded); sound from its built-in OpenAL over Web Audio; the
#   preference store from the page's localStorage (no SQLite).

set(TUMBLE_WEB_HEADERS "${CMAKE_BINARY_DIR}/_deps/include")
file(MAKE_DIRECTORY "${TUMBLE_WEB_HEADERS}")
foreach(folder glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "Web build: /usr/include/${folder} is missing (tools/install-deps.sh installs it)")
  endif()
  if(NOT EXISTS "${TUMBLE_WEB_HEADERS}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${TUMBLE_WEB_HEADERS}/${folder}" SYMBOLIC)
  endif()
endforeach()

add_library(tumble_web_glm INTERFACE)
target_include_directories(tumble_web_glm SYSTEM INTERFACE "${TUMBLE_WEB_HEADERS}")
add_library(glm::glm ALIAS tumble_web_glm)
add_library(tumble_web_json INTERFACE)
target_include_directories(tumble_web_json SYSTEM INTERFACE "${TUMBLE_WEB_HEADERS}")
add_library(nlohmann_json::nlohmann_json ALIAS tumble_web_json)

# C++ exceptions are part of the engine's error handling (a faulty component is
# logged and the frame goes on): emscripten turns them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has only <experimental/coroutine>, which the engine's coroutine header
# falls back to on purpose; clang 14 calls that deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The page's font: the same DejaVu files the desktop build finds in the system's
# font folders, packed at the same place in the page's file system.
set(TUMBLE_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "DejaVu fonts packed into the page")

# -O2: most of -O3's speed at a far shorter build (CI builds this on two cores).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")

# emscripten's OpenAL has al.h and alc.h but not OpenAL Soft's alext.h (the
# extension declarations the audio device looks up at run time). A folder of its
# own holds Debian's alext.h and efx.h beside links to emscripten's al.h and alc.h,
# which alext.h includes by their bare names.
set(TUMBLE_WEB_OPENAL_HEADERS "${CMAKE_BINARY_DIR}/_deps/openal/include")
file(MAKE_DIRECTORY "${TUMBLE_WEB_OPENAL_HEADERS}/AL")
foreach(pair "alext.h|/usr/include/AL/alext.h" "efx.h|/usr/include/AL/efx.h"
             "al.h|${EMSCRIPTEN_SYSROOT}/include/AL/al.h" "alc.h|${EMSCRIPTEN_SYSROOT}/include/AL/alc.h")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "Web build: ${target} is missing (libopenal-dev and emscripten provide it)")
  endif()
  if(NOT EXISTS "${TUMBLE_WEB_OPENAL_HEADERS}/AL/${name}")
    file(CREATE_LINK "${target}" "${TUMBLE_WEB_OPENAL_HEADERS}/AL/${name}" SYMBOLIC)
  endif()
endforeach()
