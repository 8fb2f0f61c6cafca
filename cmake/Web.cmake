# The browser build (emscripten): the libraries come from the prefix tools/setup-web.sh builds,
# the game links into varnholt.js + varnholt.wasm + varnholt.data, and the page beside them
# (web/index.html) makes build-web/site/.
set(VARNHOLT_WEB_PREFIX "" CACHE PATH "the prefix of the browser libraries (tools/setup-web.sh)")
if(NOT VARNHOLT_WEB_PREFIX)
  message(FATAL_ERROR "set VARNHOLT_WEB_PREFIX to the prefix tools/setup-web.sh prints")
endif()
list(APPEND CMAKE_PREFIX_PATH "${VARNHOLT_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${VARNHOLT_WEB_PREFIX}")
# emscripten's own stand-in package files (its download-time SDL port) must not be found first.
foreach(pkg SDL2 SDL2_ttf SDL2_mixer SDL2_image box2d freetype)
  set(${pkg}_DIR "${VARNHOLT_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} "${VARNHOLT_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's library has coroutines under std::experimental only: a <coroutine> that names
# them in std. A coroutine that resumes another does so by a tail call.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

# SDL2_image decodes PNG and JPEG with its own stb_image here, but its package file still asks for
# the system's libraries when they are not targets already.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)

# The libraries are static only; their targets take the names the shared ones have elsewhere.
macro(varnholt_web_aliases)
  foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endmacro()

# The sound generator runs under node at build time, on the build folder's real files.
# (one file: node 20 would fetch a separate .wasm as an address).
set(VARNHOLT_WEB_NODE_TOOL_FLAGS -sNODERAWFS=1 -sSINGLE_FILE=1)

function(varnholt_web_site target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(fonts)
  # The fonts the game's list names, at the same paths inside the page's file system.
  file(STRINGS ${CMAKE_SOURCE_DIR}/assets/fonts.txt font_lines REGEX "^[a-z-]+ +/")
  foreach(line ${font_lines})
    string(REGEX REPLACE "^[a-z-]+ +" "" path "${line}")
    list(APPEND fonts "SHELL:--preload-file ${path}@${path}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB
    -sFETCH=1 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']
    # SDL's audio resumes the page's sound on the first touch with these (a file: the names
    # begin with "$", which no build tool passes through unharmed).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-funcs.json
    -sENVIRONMENT=web
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets"
    ${fonts})
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  # The page beside the game.
  add_custom_command(OUTPUT ${site}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${site}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html VERBATIM)
  add_custom_target(web_page ALL DEPENDS ${site}/index.html)
  # The preloaded assets must be complete before the link packs them.
  add_dependencies(${target} sounds assets)
endfunction()
