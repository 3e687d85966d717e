# Install rules (cmake --install, GNUInstallDirs) and the Debian package (cpack, scripts/package).
#   bin/marchline
#   share/marchline/                  the game's data: scenes/, prefabs/, assets.json
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man6/
# The executable finds its data at ../share/marchline from its own folder (app/GameData.h).
include(GNUInstallDirs)

set(MARCHLINE_APP_ID org.marchline.Marchline)
set(MARCHLINE_HOMEPAGE "https://marchline.example.org" CACHE STRING
    "The project's web address, named in the AppStream metadata (its screenshot lives below it)")
set(MARCHLINE_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/marchline)

# The data folder as the executable sees it, so a relocated prefix still finds its data.
file(RELATIVE_PATH data_from_bin /${CMAKE_INSTALL_BINDIR} /${MARCHLINE_DATA_INSTALL_DIR})
target_compile_definitions(marchline_app PRIVATE MARCHLINE_DATA_FROM_BIN="${data_from_bin}"
                           MARCHLINE_BUILD_DIR="${CMAKE_BINARY_DIR}")

install(TARGETS marchline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/scenes assets/prefabs DESTINATION ${MARCHLINE_DATA_INSTALL_DIR}
        FILES_MATCHING PATTERN "*.json")
install(FILES assets/assets.json DESTINATION ${MARCHLINE_DATA_INSTALL_DIR})

install(FILES dist/${MARCHLINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/${MARCHLINE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${MARCHLINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${MARCHLINE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Written by scripts/make-content: 48, 128 and 256 pixels and scalable.
install(DIRECTORY dist/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(dist/marchline.6.in ${CMAKE_BINARY_DIR}/dist/marchline.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/marchline.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The tests of the installed program install this build into a folder of their own.
if(TARGET test_install)
  target_compile_definitions(test_install PRIVATE MARCHLINE_BUILD_DIR="${CMAKE_BINARY_DIR}"
                             CMAKE_COMMAND="${CMAKE_COMMAND}" CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
                             MARCHLINE_APP_ID="${MARCHLINE_APP_ID}")
  if(NOT MARCHLINE_TESTS_ONLY)
    add_dependencies(test_install marchline)
    target_compile_definitions(test_install PRIVATE MARCHLINE_EXE="$<TARGET_FILE:marchline>")
  endif()
endif()

# ---- the Debian package (scripts/package) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marchline)
set(CPACK_PACKAGE_VENDOR "Marchline")
set(CPACK_PACKAGE_CONTACT "Marchline developers <games@marchline.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action-strategy game: a hero and a marching army")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a hero through a chain of zones joined by bridges while your army marches and fights
beside you. Each zone is won by felling its enemy tower and reaching its flag.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MARCHLINE_HOMEPAGE})
# The shared libraries' packages come from dpkg-shlibdeps; the font is opened at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
