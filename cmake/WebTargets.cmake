# The browser build's two programs, from the same main as the desktop executable:
#
#   tumbleline.html (+ .js, .wasm, .data)  the page: WebGL2, touch, Web Audio,
#       progress in localStorage; the assets and the font preloaded into its
#       file system.
#   tumbleline-node.js (+ .wasm)  the same game headless in node, on the host's
#       file system (assets read in place, --data-dir on disk):
#         node tumbleline-node.js --headless --data-dir D --check-levels 1-30
#
# Included from app/CMakeLists.txt.

set(TUMBLE_WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB)

# The page's fonts: the desktop build's DejaVu Sans, cut down to the characters the
# assets and the game's code put into texts (most of a megabyte less to download).
find_program(TUMBLE_PYFTSUBSET pyftsubset REQUIRED)
set(TUMBLE_WEB_FONTS "${CMAKE_BINARY_DIR}/_deps/fonts")
file(GLOB_RECURSE TUMBLE_WEB_TEXT_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*.json"
  "${PROJECT_SOURCE_DIR}/Scripts/*.cpp" "${PROJECT_SOURCE_DIR}/Scripts/*.h" "${PROJECT_SOURCE_DIR}/panels/*.cpp"
  "${PROJECT_SOURCE_DIR}/panels/*.h" "${PROJECT_SOURCE_DIR}/core/*.cpp" "${PROJECT_SOURCE_DIR}/core/*.h"
  "${PROJECT_SOURCE_DIR}/services/*.cpp" "${PROJECT_SOURCE_DIR}/services/*.h")
add_custom_command(
  OUTPUT "${TUMBLE_WEB_FONTS}/DejaVuSans.ttf" "${TUMBLE_WEB_FONTS}/DejaVuSans-Bold.ttf"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/subset-fonts.py" "${PROJECT_SOURCE_DIR}" "${TUMBLE_WEB_FONTS}"
          "${TUMBLE_WEB_FONT_DIR}/DejaVuSans.ttf" "${TUMBLE_WEB_FONT_DIR}/DejaVuSans-Bold.ttf"
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/subset-fonts.py" ${TUMBLE_WEB_TEXT_SOURCES}
  COMMENT "Cutting the page's fonts down to the characters the game shows")
add_custom_target(tumble_web_fonts DEPENDS "${TUMBLE_WEB_FONTS}/DejaVuSans.ttf" "${TUMBLE_WEB_FONTS}/DejaVuSans-Bold.ttf")

add_executable(tumbleline main.cpp)
target_link_libraries(tumbleline PRIVATE tumble_app tumble_scenario tumble_build_flags)
set_target_properties(tumbleline PROPERTIES SUFFIX ".html")
set(TUMBLE_WEB_SHELL "${PROJECT_SOURCE_DIR}/app/web/shell.html")
target_link_options(tumbleline PRIVATE ${TUMBLE_WEB_COMMON_LINK}
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=callMain
  --shell-file "${TUMBLE_WEB_SHELL}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TUMBLE_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${TUMBLE_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# The page relinks when its shell, its fonts or any asset changes.
file(GLOB_RECURSE TUMBLE_WEB_ASSET_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET tumbleline APPEND PROPERTY LINK_DEPENDS "${TUMBLE_WEB_SHELL}" ${TUMBLE_WEB_ASSET_FILES}
  "${TUMBLE_WEB_FONTS}/DejaVuSans.ttf" "${TUMBLE_WEB_FONTS}/DejaVuSans-Bold.ttf")
add_dependencies(tumbleline tumble_web_fonts)

add_executable(tumbleline-node main.cpp)
target_link_libraries(tumbleline-node PRIVATE tumble_app tumble_scenario tumble_build_flags)
set_target_properties(tumbleline-node PROPERTIES SUFFIX ".js")
# NODERAWFS: the program sees the host's files; EXIT_RUNTIME: the exit code and
# the last output lines reach the shell; synchronous compilation: node 20's
# experimental fetch otherwise breaks the wasm load.
target_link_options(tumbleline-node PRIVATE ${TUMBLE_WEB_COMMON_LINK}
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)

# What a web server serves: the page as index.html with its program and data.
set(TUMBLE_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(tumbleline PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TUMBLE_WEB_SITE}")
add_custom_command(TARGET tumbleline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${TUMBLE_WEB_SITE}/tumbleline.html" "${TUMBLE_WEB_SITE}/index.html")
