# The layer order, held by reading every include of the layers' sources: a file may include only
# its own layer and the layers below it, the game side reaches the services layer through its
# facade alone, and the engine's third-party libraries are included by the engine only. Every
# library adds the whole source root as an include folder, so the compiler cannot tell; this can.
#   cmake -DROOT=<source root> -P scripts/include-fence.cmake
# Prints one line per include that points the wrong way and fails if there is any.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "include fence: give the source root as -DROOT=<folder>")
endif()

# What each layer may include: project folders ("engine") or single headers ("services/VornUtility.h").
set(_allowed_engine   engine)
set(_allowed_sdk      engine sdk)
set(_allowed_services engine sdk services)
set(_allowed_ads      engine sdk services ads)
set(_allowed_screens  engine screens services/VornUtility.h)
set(_allowed_game     engine screens game services/VornUtility.h)
set(_allowed_menus    engine screens game menus services/VornUtility.h)
set(_allowed_content  engine sdk services ads screens game menus content)
set(_allowed_frontend engine sdk frontend)
set(_allowed_app      engine sdk services ads screens game menus content frontend app)
set(_layers engine sdk services ads screens game menus content frontend app)
# Any top folder of the project an include can name; an include of another first folder is not ours.
set(_project_folders ${_layers})

# Third-party headers only the engine's own sources include; the SDK stand-ins keep their own
# SQLite store.
set(_third_party_pattern "^(spdlog/|sqlite3\\.h|box2d/|btBullet|LinearMath/|BulletCollision/|BulletDynamics/)")
set(_third_party_users_sqlite3 engine sdk)
set(_third_party_users engine)

set(_faults 0)
foreach(_layer IN LISTS _layers)
  if(NOT IS_DIRECTORY "${ROOT}/${_layer}")
    continue()
  endif()
  file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/${_layer}/*.h" "${ROOT}/${_layer}/*.hpp"
       "${ROOT}/${_layer}/*.cpp")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    file(STRINGS "${ROOT}/${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" _target "${_line}")
      if(_target MATCHES "${_third_party_pattern}")
        set(_users ${_third_party_users})
        if(_target STREQUAL "sqlite3.h")
          set(_users ${_third_party_users_sqlite3})
        endif()
        if(NOT _layer IN_LIST _users)
          message("include fence: ${_file} includes <${_target}>, a library only the engine uses")
          math(EXPR _faults "${_faults} + 1")
        endif()
        continue()
      endif()
      if(NOT _target MATCHES "^([a-z_]+)/")
        continue()
      endif()
      set(_folder "${CMAKE_MATCH_1}")
      if(NOT _folder IN_LIST _project_folders)
        continue()
      endif()
      if(_folder IN_LIST _allowed_${_layer} OR _target IN_LIST _allowed_${_layer})
        continue()
      endif()
      string(REPLACE ";" ", " _may "${_allowed_${_layer}}")
      message("include fence: ${_file} includes \"${_target}\"; ${_layer} may include ${_may}")
      math(EXPR _faults "${_faults} + 1")
    endforeach()
  endforeach()
endforeach()

if(_faults GREATER 0)
  message(FATAL_ERROR "include fence: ${_faults} include(s) point up the layer order")
endif()
