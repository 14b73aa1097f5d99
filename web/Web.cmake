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
  set(cjk /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  target_link_options(plankfall PRIVATE
    --shell-file ${web}/shell.html --pre-js ${web}/pre.js -lidbfs.js
    -sMINIFY_HTML=0 -sFORCE_FILESYSTEM=1 -sINITIAL_MEMORY=64MB
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall','$ENV']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString']"
    --preload-file ${PF_ASSETS_BUILD}@/assets/built
    --preload-file ${PF_ASSETS_SRC}@/assets/src --exclude-file *.svg
    --preload-file ${fonts}/DejaVuSans.ttf@/assets/built/fonts/DejaVuSans.ttf
    --preload-file ${fonts}/DejaVuSans-Bold.ttf@/assets/built/fonts/DejaVuSans-Bold.ttf
    --preload-file ${cjk}@${cjk})
  # Relink when the page, its script or a source asset changes (the data file is made at link time).
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PF_ASSETS_SRC}/*)
  set_property(TARGET plankfall APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${assets})
endfunction()
