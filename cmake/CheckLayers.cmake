# Fails when a source outside the engine layer includes a third-party header or the engine's
# internal headers, or when a folder includes one of our folders above it. Run at build time
# (target layer_check) and by the tests against fixtures.
#   cmake -DROOT=<tree> -P CheckLayers.cmake
# Third-party headers: platform/*.cpp may include anything; platform/*Internal.h may include
# third-party headers; tests/platform/*.cpp and the fuzz targets (tests/fuzz/*.cpp) may include
# the libraries their targets link themselves (SQLite for damaged databases, SDL for picture
# fixtures). Everything else includes only our own headers and the system's.
# Our folders, from the bottom up (a folder includes only its own and those below it):
#   platform/   the engine: platform/ only
#   host/       the desktop host: platform/ and host/
#   game        duel/ match/ economy/ frontend/ services/ localisation/ promo/: platform/ and the
#               game folders (they call each other, so they include each other)
#   scenes/     the scene builders: platform/, the game folders and scenes/
# app/, bench/ and tests/ stand on top and may include any of them.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

set(THIRD_PARTY_REGEX "^(SDL[A-Za-z0-9_]*\\.h|SDL2/.*|box2d/.*|curl/.*|sqlite3\\.h|fribidi.*|fribidi/.*)$")
set(TEST_LINKED_REGEX "^(sqlite3\\.h|SDL\\.h|SDL_image\\.h)$")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
  ${ROOT}/duel/*.h ${ROOT}/duel/*.cpp ${ROOT}/match/*.h ${ROOT}/match/*.cpp
  ${ROOT}/economy/*.h ${ROOT}/economy/*.cpp ${ROOT}/frontend/*.h ${ROOT}/frontend/*.cpp
  ${ROOT}/services/*.h ${ROOT}/services/*.cpp ${ROOT}/scenes/*.h ${ROOT}/scenes/*.cpp
  ${ROOT}/localisation/*.h ${ROOT}/localisation/*.cpp ${ROOT}/promo/*.h ${ROOT}/promo/*.cpp
  ${ROOT}/host/*.h ${ROOT}/host/*.cpp
  ${ROOT}/app/*.h ${ROOT}/app/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)

set(OWN_FOLDERS "platform|host|duel|match|economy|frontend|services|localisation|promo|scenes|app|bench|tests")
set(GAME_FOLDERS "duel|match|economy|frontend|services|localisation|promo")

# The folders a file in the given folder may include ("" for a folder without a rule).
function(allowed_below folder out)
  if(folder STREQUAL "platform")
    set(${out} "platform" PARENT_SCOPE)
  elseif(folder STREQUAL "host")
    set(${out} "platform|host" PARENT_SCOPE)
  elseif(folder MATCHES "^(${GAME_FOLDERS})$")
    set(${out} "platform|${GAME_FOLDERS}" PARENT_SCOPE)
  elseif(folder STREQUAL "scenes")
    set(${out} "platform|${GAME_FOLDERS}|scenes" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
set(upward "")
foreach(rel ${sources})
  string(REGEX REPLACE "/.*" "" folder "${rel}")
  allowed_below(${folder} allowed)
  if(allowed)
    file(STRINGS ${ROOT}/${rel} own_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${own_lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"((${OWN_FOLDERS})/[^\"]*)\"")
        set(inc ${CMAKE_MATCH_1})
        set(inc_folder ${CMAKE_MATCH_2})
        if(NOT inc_folder MATCHES "^(${allowed})$")
          string(REPLACE "|" "/ " may "${allowed}/")
          string(APPEND upward "  ${rel} includes \"${inc}\" (${folder}/ includes only ${may})\n")
        endif()
      endif()
    endforeach()
  endif()
  # Only files directly in platform/ belong to the engine layer.
  set(engine_cpp FALSE)
  set(engine_internal FALSE)
  if(rel MATCHES "^platform/[^/]+\\.cpp$")
    set(engine_cpp TRUE)
  elseif(rel MATCHES "^platform/[^/]+Internal\\.h$")
    set(engine_internal TRUE)
  endif()
  if(engine_cpp)
    continue()
  endif()
  file(STRINGS ${ROOT}/${rel} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(inc ${CMAKE_MATCH_1})
      if(inc MATCHES "^platform/[^/]+Internal\\.h$")
        if(NOT engine_internal)
          string(APPEND problems "  ${rel} includes \"${inc}\" (the engine's internal header)\n")
        endif()
      elseif(inc MATCHES "${THIRD_PARTY_REGEX}")
        if(engine_internal)
        elseif(rel MATCHES "^tests/(platform|fuzz)/[^/]+\\.cpp$" AND inc MATCHES "${TEST_LINKED_REGEX}")
        else()
          string(APPEND problems "  ${rel} includes <${inc}>\n")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Layering: only platform/*.cpp (and platform/*Internal.h) include third-party "
    "headers, and only platform/*.cpp includes the engine's internal headers. Offending lines:\n${problems}")
endif()
if(upward)
  message(FATAL_ERROR "Layering: a folder includes only its own headers and those of the folders below "
    "it (platform/, then host/ or the game folders, then scenes/; see cmake/CheckLayers.cmake). "
    "Offending lines:\n${upward}")
endif()
