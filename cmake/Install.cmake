# Installing the desktop game: `cmake --install build --prefix P` and the Debian
# package (`cpack -G DEB` in the build folder). The layout is the usual one of a
# Linux game:
#
#   P/bin/tumbleline                                   the program
#   P/share/tumbleline/Resources/                      what the game loads, nothing else
#   P/share/applications/org.tumbleline.Tumbleline.desktop
#   P/share/icons/hicolor/{48x48,128x128,256x256,512x512,scalable}/apps/org.tumbleline.Tumbleline.{png,svg}
#   P/share/metainfo/org.tumbleline.Tumbleline.metainfo.xml
#   P/share/man/man6/tumbleline.6.gz                   written from the program's own --help
#
# The installed program finds share/tumbleline beside its bin/ folder, wherever the
# prefix is (engine/resources/Resources.cpp), so a moved prefix still works.

include(GNUInstallDirs)

set(TUMBLE_APP_ID "org.tumbleline.Tumbleline")
set(TUMBLE_PUBLISH_URL "https://tumbleline.example/" CACHE STRING
    "Where the browser build is published (the AppStream screenshot is read from there); ends with /")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(TUMBLE_GZIP gzip REQUIRED)

set(packaging "${PROJECT_SOURCE_DIR}/packaging/linux")
set(generated "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${generated}")

# The manual page, from the flag table the program prints: it cannot fall behind the flags.
add_custom_command(
  OUTPUT "${generated}/tumbleline.6.gz"
  COMMAND $<TARGET_FILE:tumbleline> --help > "${generated}/help.txt"
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/make-manpage.py" --help-text "${generated}/help.txt"
          --version "${PROJECT_VERSION}" --date "${TUMBLE_RELEASE_DATE}" --out "${generated}/tumbleline.6"
  COMMAND "${TUMBLE_GZIP}" -9 -n -f "${generated}/tumbleline.6"
  DEPENDS tumbleline "${PROJECT_SOURCE_DIR}/tools/make-manpage.py"
  COMMENT "Writing the manual page from tumbleline --help"
  VERBATIM)

# The icons: the game's own picture (a drawn loop on a piece of track), drawn in the
# colours of its materials by the same script that draws the browser build's icons.
set(icon_sizes 48 128 256 512)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files "${generated}/icons/icon-${size}.png")
endforeach()
list(APPEND icon_files "${generated}/icons/icon.svg")
file(GLOB material_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Resources/Materials/*.json")
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/make-icons.py" --assets "${PROJECT_SOURCE_DIR}/assets"
          --out "${generated}/icons" --sizes 48,128,256,512 --maskable "" --svg
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/make-icons.py" ${material_files}
  COMMENT "Drawing the desktop icons"
  VERBATIM)

# The Debian changelog that the package carries (lintian wants one, compressed).
string(TIMESTAMP changelog_date "%a, %d %b %Y 12:00:00 +0000" UTC)
set(TUMBLE_CHANGELOG_DATE "${changelog_date}")
configure_file("${packaging}/changelog" "${generated}/changelog" @ONLY)
configure_file("${packaging}/${TUMBLE_APP_ID}.metainfo.xml.in" "${generated}/${TUMBLE_APP_ID}.metainfo.xml" @ONLY)
add_custom_command(
  OUTPUT "${generated}/changelog.gz"
  COMMAND "${TUMBLE_GZIP}" -9 -n -c "${generated}/changelog" > "${generated}/changelog.gz"
  DEPENDS "${generated}/changelog"
  VERBATIM)

add_custom_target(tumble_install_files ALL DEPENDS "${generated}/tumbleline.6.gz" ${icon_files} "${generated}/changelog.gz")

install(TARGETS tumbleline RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/Resources" DESTINATION "${CMAKE_INSTALL_DATADIR}/tumbleline")
install(FILES "${packaging}/${TUMBLE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${TUMBLE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size ${icon_sizes})
  install(FILES "${generated}/icons/icon-${size}.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${TUMBLE_APP_ID}.png")
endforeach()
install(FILES "${generated}/icons/icon.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${TUMBLE_APP_ID}.svg")
install(FILES "${generated}/tumbleline.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${packaging}/copyright" "${generated}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tumbleline")

# The Debian package.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tumbleline")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Tumbleline developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw a shape and watch it tumble down the course")
set(CPACK_PACKAGE_DESCRIPTION "Tumbleline is a single-player drawing game. Draw one stroke with the mouse
or a finger; when it is released the stroke becomes a tube-shaped body
that drops onto a course of track pieces, tumbles under gravity and
collects coins. Stages 1 to 30 are hand-made, later ones are generated
from the stage number.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tumbleline maintainers <maintainers@tumbleline.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TUMBLE_PUBLISH_URL}")
# The shared libraries' packages are computed from the program (dpkg-shlibdeps);
# the font is read at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PRE_BUILD_SCRIPTS "${packaging}/DebianLayout.cmake")
include(CPack)
