# The web build (emscripten): the libraries come from the cache that
# scripts/web-deps.sh fills from Debian's source packages, and SDL, GL and
# the store are linked into the program instead of opened at run time.
# Included from the top CMakeLists in place of the desktop's package checks.

set(TARVELLO_WEB_CACHE "$ENV{HOME}/.cache/tarvello-web" CACHE PATH "where scripts/web-deps.sh built the libraries")
if(DEFINED ENV{XDG_CACHE_HOME})
  set(TARVELLO_WEB_CACHE "$ENV{XDG_CACHE_HOME}/tarvello-web" CACHE PATH "" FORCE)
endif()
if(DEFINED ENV{TARVELLO_WEB_CACHE})
  set(TARVELLO_WEB_CACHE "$ENV{TARVELLO_WEB_CACHE}" CACHE PATH "" FORCE)
endif()
set(web_prefix "${TARVELLO_WEB_CACHE}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${web_prefix}: run scripts/web-deps.sh (make web does)")
endif()
set(TARVELLO_LINKED_LIBRARIES ON CACHE BOOL "" FORCE)

# The same names the desktop's checks give, so the layers link alike.
function(tarvello_web_library name)
  cmake_parse_arguments(LIB "" "INCLUDE" "LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${LIB_INCLUDE})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${LIB_LIBS})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${LIB_OPTIONS})
endfunction()
set(lib "${web_prefix}/lib")
tarvello_web_library(PkgConfig::SDL2 INCLUDE "${web_prefix}/include/SDL2" LIBS "${lib}/libSDL2.a")
tarvello_web_library(PkgConfig::GLES OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
tarvello_web_library(PkgConfig::BULLET INCLUDE "${web_prefix}/include/bullet"
  LIBS "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
tarvello_web_library(PkgConfig::SQLITE INCLUDE "${web_prefix}/include" LIBS "${lib}/libsqlite3.a")
tarvello_web_library(glm::glm INCLUDE "${web_prefix}/include")
tarvello_web_library(nlohmann_json::nlohmann_json INCLUDE "${web_prefix}/include")
tarvello_web_library(Threads::Threads)
# Debian's libstb is built for the desktop: the two stb parts the game uses
# are compiled here from the same package's headers.
set(stb_parts "${CMAKE_BINARY_DIR}/web-stb.c")
file(WRITE "${stb_parts}" "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(tarvello_stb STATIC "${stb_parts}")
target_include_directories(tarvello_stb SYSTEM PUBLIC "${web_prefix}/include/stb")
# No fontconfig in a page: the font is packaged (below).
set(SDL2_INCLUDE_DIRS "${web_prefix}/include/SDL2")
set(GLES_INCLUDE_DIRS "")
set(CLI11_INCLUDE_DIR "${web_prefix}/include")

# The game's files sit at paths of the web build's own inside the packaged
# data: the data folder, and the desktop's interface font, taken from Debian's
# fonts-dejavu-core at build time.
set(TARVELLO_WEB_DATA_DIR "/tarvello/data")
set(TARVELLO_WEB_FONT "/tarvello/font/DejaVuSans.ttf")
set(TARVELLO_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
add_compile_definitions(TARVELLO_WEB_DATA_DIR="${TARVELLO_WEB_DATA_DIR}" TARVELLO_WEB_FONT="${TARVELLO_WEB_FONT}")

# C++20 coroutines under the names the game uses, and exceptions caught as
# on the desktop (a malformed level file is reported, not fatal).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web")

# The site: the program, its data, the page and what makes it installable.
function(tarvello_web_site)
  set(site "${CMAKE_BINARY_DIR}/site")
  add_executable(tarvello_web src/app/WebMain.cpp)
  target_link_libraries(tarvello_web PRIVATE tarvello_app)
  set(helpers "${CMAKE_BINARY_DIR}/web-library-functions.json")
  # SDL's Web Audio backend calls these runtime helpers; written to a file
  # because CMake doubles a '$' on the command line.
  file(WRITE "${helpers}" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set_target_properties(tarvello_web PROPERTIES OUTPUT_NAME tarvello SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(tarvello_web PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall,UTF8ToString]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${helpers}
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${TARVELLO_WEB_DATA_DIR}"
    "SHELL:--preload-file ${TARVELLO_FONT}@${TARVELLO_WEB_FONT}")
  set_property(TARGET tarvello_web APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/data")
  # The page, the service worker and the manifest, and the icons our own
  # code draws at build time.
  set(pieces "${CMAKE_SOURCE_DIR}/web/make_site.py" "${CMAKE_SOURCE_DIR}/web/index.html"
    "${CMAKE_SOURCE_DIR}/web/tarvello-page.js" "${CMAKE_SOURCE_DIR}/web/sw.js")
  add_custom_command(OUTPUT "${site}/sw.js"
    COMMAND python3 "${CMAKE_SOURCE_DIR}/web/make_site.py" "${CMAKE_SOURCE_DIR}/web" "${site}"
    DEPENDS tarvello_web ${pieces} VERBATIM)
  add_custom_target(tarvello_site ALL DEPENDS "${site}/sw.js")
endfunction()
