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

# The page's font: the same DejaVu files the desktop build finds in the system's
# font folders, packed at the same place in the page's file system.
set(TUMBLE_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "DejaVu fonts packed into the page")
