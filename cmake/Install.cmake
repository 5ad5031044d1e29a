# Where `cmake --install` puts the game, and the packages CPack makes of it (a .deb and a .tar.gz).
# The binary looks for its assets at ../share/morphrace/assets from its own folder, so an install
# under any prefix (and an unpacked .tar.gz) runs as it is.
include(GNUInstallDirs)

set(MORPHRACE_APP_ID io.github.morphrace.Morphrace)
set(MORPHRACE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/morphrace)

install(TARGETS morphrace RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The scenes, prefabs and the SDK sandbox's default scenario.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MORPHRACE_SHARE_DIR}/assets)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MORPHRACE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${MORPHRACE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/morphrace.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MORPHRACE_APP_ID}.svg)

# The licences of the libraries compiled into the binary (Dear ImGui is linked statically, the
# others are header-only); the shared ones come with their own Debian packages.
foreach(_pkg libimgui-dev nlohmann-json3-dev libcli11-dev libglm-dev libtweeny-dev)
  set(_copyright /usr/share/doc/${_pkg}/copyright)
  if(EXISTS ${_copyright})
    string(REGEX REPLACE "-dev$" "" _name ${_pkg})
    install(FILES ${_copyright} DESTINATION ${CMAKE_INSTALL_DOCDIR}/licences RENAME ${_name})
  else()
    message(STATUS "Install: no licence file ${_copyright}; the package will not carry it")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME morphrace)
set(CPACK_PACKAGE_VENDOR "The morphrace developers")
set(CPACK_PACKAGE_CONTACT "The morphrace developers <morphrace@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Racing game where the racer turns into the vehicle each stretch of track demands")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # morphrace_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links come from dpkg-shlibdeps; what it opens at run time (the
# OpenGL and EGL drivers SDL loads, the interface's font) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libgl1-mesa-dri")
set(CPACK_PACKAGE_DESCRIPTION "Nineteen vehicle forms, two levels, and track zones that reward the right form.")

include(CPack)
