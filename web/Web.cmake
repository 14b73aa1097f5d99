# Browser build settings, read right after project() when the tree is configured with emcmake
# (scripts/web/build.sh passes it as CMAKE_PROJECT_plankfall_INCLUDE).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "web/Web.cmake is for emscripten builds (emcmake cmake ...)")
endif()

set(PF_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where index.html and its files go")
set(PF_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH "Libraries built by scripts/web/build-deps.sh")
list(PREPEND CMAKE_PREFIX_PATH ${PF_WEB_DEPS})
list(PREPEND CMAKE_FIND_ROOT_PATH ${PF_WEB_DEPS})
set(SQLite3_INCLUDE_DIR ${PF_WEB_DEPS}/include CACHE PATH "")
set(SQLite3_LIBRARY ${PF_WEB_DEPS}/lib/libsqlite3.a CACHE FILEPATH "")

# SDL2_image reads PNG and JPEG with its built-in loaders, yet its package still asks for these.
add_library(PNG::PNG INTERFACE IMPORTED)
add_library(JPEG::JPEG INTERFACE IMPORTED)

# The static SDL2 libraries name their targets "-static"; the project links the plain names.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} CONFIG REQUIRED)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# The code catches parse errors, so exceptions are on (emscripten leaves them off by default).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# Asset generators built for the browser run under node.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch CACHE STRING "" FORCE)

# After every target exists: the page's own link line.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pf_web_game)
function(pf_web_game)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(plankfall PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${PF_WEB_OUT})
  add_dependencies(plankfall pf-art pf-audio)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(plankfall PRIVATE
    --shell-file ${web}/shell.html --pre-js ${web}/pre.js -lidbfs.js
    -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=64MB
    # SDL's audio resumes its context on the first touch through these (names with "$", kept in a file).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString']"
    # SHELL: keeps CMake from merging the repeated flags.
    "SHELL:--preload-file ${PF_ASSETS_BUILD}@/assets/built"
    "SHELL:--preload-file ${PF_ASSETS_SRC}@/assets/src" "SHELL:--exclude-file *.svg"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/assets/built/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/assets/built/fonts/DejaVuSans-Bold.ttf")
  # No fallback font for characters DejaVu lacks: only log lines use them today, and it would
  # more than double the download.
  # Relink when the page, its script or a source asset changes (the data file is made at link time).
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PF_ASSETS_SRC}/*)
  set_property(TARGET plankfall APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${web}/library-funcs.json ${assets})
endfunction()
