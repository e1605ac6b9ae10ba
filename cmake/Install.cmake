# What `cmake --install` (and `make install`, and the Debian package) puts
# where: the program in bin/, its data and font atlas in share/tarvello/, the desktop entry,
# the icons drawn by our own code, the AppStream metainfo with screenshots the
# game takes of itself, the manual page and the licences.
include(GNUInstallDirs)

set(TARVELLO_APP_ID "io.github.tarvello.Tarvello")
set(TARVELLO_HOMEPAGE "https://tarvello.github.io" CACHE STRING "The game's home page, named in the metainfo")
set(TARVELLO_SCREENSHOT_URL "${TARVELLO_HOMEPAGE}/screenshots" CACHE STRING
  "Where the screenshots are published; the metainfo names them there")
option(TARVELLO_SCREENSHOTS "Take the metainfo's screenshots with the built game (needs Mesa's GL driver)" ON)

install(TARGETS tarvello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvello/data)
# The font atlas baked at build time, beside the data, so that a first start
# reads it instead of baking its own.
install(FILES "${TARVELLO_FONT_ATLAS}" DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvello)
install(FILES packaging/tarvello.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/${TARVELLO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES LICENSE packaging/THIRD-PARTY-LICENSES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons: one SVG and PNGs of the usual sizes, drawn at build time.
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icon_sizes 48 64 128 256 512)
add_executable(tarvello_icons tools/make_icons.cpp)
target_link_libraries(tarvello_icons PRIVATE tarvello_app)
set(icon_files "${icon_dir}/tarvello.svg")
foreach(size ${icon_sizes})
  list(APPEND icon_files "${icon_dir}/tarvello-${size}.png")
  install(FILES "${icon_dir}/tarvello-${size}.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tarvello.png)
endforeach()
install(FILES "${icon_dir}/tarvello.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${icon_dir}"
  COMMAND tarvello_icons "${icon_dir}" ${icon_sizes}
  DEPENDS tarvello_icons
  COMMENT "Drawing the icons")
add_custom_target(tarvello_icon_files ALL DEPENDS ${icon_files})

# The metainfo, and the screenshots it names: the built game plays headless
# in the source tree's data, with its save and cache in the build tree.
configure_file(packaging/tarvello.metainfo.xml.in "${CMAKE_BINARY_DIR}/${TARVELLO_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${TARVELLO_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Sanitizer builds leave them out: the GL driver's own leaks would fail the step.
if(TARVELLO_SCREENSHOTS AND NOT TARVELLO_SANITIZE AND NOT TARVELLO_FUZZ)
  set(shot_dir "${CMAKE_BINARY_DIR}/screenshots")
  set(shot_env ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${shot_dir}/cache)
  set(shot_run ${shot_env} $<TARGET_FILE:tarvello> --quiet --headless --data-dir "${TARVELLO_DATA_DIR}"
    --save-dir "${shot_dir}/save" --seed 1 --clock 1798761600)
  add_custom_command(OUTPUT "${shot_dir}/menu.png" "${shot_dir}/road-map.png" "${shot_dir}/play.png"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${shot_dir}/save"
    COMMAND ${shot_run} --world 0 --seconds 2 --screenshot "${shot_dir}/menu.png"
    COMMAND ${shot_run} --world 1 --seconds 2 --screenshot "${shot_dir}/road-map.png"
    COMMAND ${shot_run} --world 2 --level 0 --script "${CMAKE_SOURCE_DIR}/packaging/screenshot-play.json"
      --seconds 0.2 --screenshot "${shot_dir}/play.png"
    DEPENDS tarvello "${CMAKE_SOURCE_DIR}/packaging/screenshot-play.json"
    COMMENT "Taking the screenshots")
  add_custom_target(tarvello_screenshots ALL DEPENDS "${shot_dir}/menu.png")
  install(FILES "${shot_dir}/menu.png" "${shot_dir}/road-map.png" "${shot_dir}/play.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvello/screenshots)
endif()
