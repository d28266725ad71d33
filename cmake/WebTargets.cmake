# The browser build's two programs, from the same main as the desktop executable:
#
#   tumbleline.js (+ .wasm, .data)  the page's program: WebGL2, touch, Web Audio,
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
# The linker writes the program (tumbleline.js, .wasm) and the data file (.data);
# the page around them is made by the site step below.
set(TUMBLE_WEB_PROGRAM "${CMAKE_BINARY_DIR}/program")
set_target_properties(tumbleline PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${TUMBLE_WEB_PROGRAM}")
target_link_options(tumbleline PRIVATE ${TUMBLE_WEB_COMMON_LINK}
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=callMain
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${TUMBLE_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${TUMBLE_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# The program relinks when its fonts or any asset changes (they are packed into the data file).
file(GLOB_RECURSE TUMBLE_WEB_ASSET_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET tumbleline APPEND PROPERTY LINK_DEPENDS ${TUMBLE_WEB_ASSET_FILES}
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

# What a web server serves (build-web/site): the page, its manifest and offline
# cache, the program and data file under hashed names, compressed copies beside them
# (tools/web-site.py says how). The icons are drawn from the game's materials.
set(TUMBLE_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(TUMBLE_WEB_ICONS "${CMAKE_BINARY_DIR}/_deps/icons")
file(GLOB TUMBLE_WEB_MATERIALS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Resources/Materials/*.json")
add_custom_command(
  OUTPUT "${TUMBLE_WEB_ICONS}/icon-192.png" "${TUMBLE_WEB_ICONS}/icon-512.png" "${TUMBLE_WEB_ICONS}/icon-maskable-512.png"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TUMBLE_WEB_ICONS}"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/make-icons.py" --assets "${PROJECT_SOURCE_DIR}/assets"
          --out "${TUMBLE_WEB_ICONS}" --sizes 192,512 --maskable 512
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/make-icons.py" ${TUMBLE_WEB_MATERIALS}
  COMMENT "Drawing the app's icons")
file(GLOB TUMBLE_WEB_PAGE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/web/*")
add_custom_command(
  OUTPUT "${TUMBLE_WEB_SITE}/index.html"
  COMMAND python3 "${PROJECT_SOURCE_DIR}/tools/web-site.py" --program "${TUMBLE_WEB_PROGRAM}"
          --web "${PROJECT_SOURCE_DIR}/app/web" --icons "${TUMBLE_WEB_ICONS}"
          --assets "${PROJECT_SOURCE_DIR}/assets" --out "${TUMBLE_WEB_SITE}"
  DEPENDS tumbleline "${PROJECT_SOURCE_DIR}/tools/web-site.py" ${TUMBLE_WEB_PAGE_SOURCES} ${TUMBLE_WEB_MATERIALS}
          "${TUMBLE_WEB_ICONS}/icon-192.png" "${TUMBLE_WEB_ICONS}/icon-512.png" "${TUMBLE_WEB_ICONS}/icon-maskable-512.png"
  COMMENT "Making the site: hashed names, manifest, offline cache, compressed copies")
add_custom_target(tumbleline_site ALL DEPENDS "${TUMBLE_WEB_SITE}/index.html")
