# Fails when a source outside the engine layer includes a third-party header or the engine's
# internal headers. Run at build time (target layer_check) and by the tests against fixtures.
#   cmake -DROOT=<tree> -P CheckLayers.cmake
# Allowed: platform/*.cpp may include anything; platform/*Internal.h may include third-party
# headers; tests/platform/*.cpp and the fuzz targets (tests/fuzz/*.cpp) may include the libraries
# their targets link themselves (SQLite for damaged databases, SDL for picture fixtures). Everything else includes only our own headers and
# the system's.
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

set(problems "")
foreach(rel ${sources})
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
