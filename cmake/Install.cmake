# What `cmake --install` puts in place, under the GNU install directories. Everything the
# install needs is made by the normal build (icons, compressed man pages, the changelog).
set(CUBIKLO_APP_ID io.github.cubiklo.Cubiklo)
set(CUBIKLO_DATA_DEST ${CMAKE_INSTALL_DATADIR}/cubiklo)
set(CUBIKLO_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/cubiklo)
set(CUBIKLO_SCREENSHOT_URL "https://cubiklo.invalid/screenshots" CACHE STRING
    "Web folder the AppStream screenshots are published in (the build makes them with the game's script runner)")
set(CUBIKLO_RELEASE_DATE "2026-12-24")

install(TARGETS cubiklo-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/tuning.toml DESTINATION ${CUBIKLO_DATA_DEST})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CUBIKLO_DOC_DEST})

# Man pages and the changelog go compressed, without a time stamp (gzip -n) so builds repeat.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(CUBIKLO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(compressed)
foreach(page cubiklo.6 cubiklo-sim.6)
  add_custom_command(OUTPUT ${CUBIKLO_PACKAGING_OUT}/${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CUBIKLO_PACKAGING_OUT}
                     COMMAND ${GZIP_EXECUTABLE} -9nc ${CMAKE_SOURCE_DIR}/packaging/${page} > ${CUBIKLO_PACKAGING_OUT}/${page}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${page} VERBATIM)
  list(APPEND compressed ${CUBIKLO_PACKAGING_OUT}/${page}.gz)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CUBIKLO_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${CUBIKLO_PACKAGING_OUT}/changelog.gz
                   COMMAND ${GZIP_EXECUTABLE} -9nc ${CUBIKLO_PACKAGING_OUT}/changelog > ${CUBIKLO_PACKAGING_OUT}/changelog.gz
                   DEPENDS ${CUBIKLO_PACKAGING_OUT}/changelog VERBATIM)
list(APPEND compressed ${CUBIKLO_PACKAGING_OUT}/changelog.gz)
add_custom_target(cubiklo_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${CUBIKLO_PACKAGING_OUT}/cubiklo-sim.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CUBIKLO_PACKAGING_OUT}/changelog.gz DESTINATION ${CUBIKLO_DOC_DEST})

if(NOT TARGET cubiklo)
  return()
endif()

install(TARGETS cubiklo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CUBIKLO_PACKAGING_OUT}/cubiklo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${CUBIKLO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${CUBIKLO_APP_ID}.metainfo.xml.in
               ${CUBIKLO_PACKAGING_OUT}/${CUBIKLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CUBIKLO_PACKAGING_OUT}/${CUBIKLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon, drawn by the game's own painter at the sizes desktops ask for.
set(CUBIKLO_ICON_SIZES 48 128 256)
set(CUBIKLO_ICONS_OUT ${CMAKE_BINARY_DIR}/icons)
set(icons)
foreach(size ${CUBIKLO_ICON_SIZES})
  list(APPEND icons ${CUBIKLO_ICONS_OUT}/${size}x${size}/apps/${CUBIKLO_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
                   COMMAND draw-icons ${CUBIKLO_ICONS_OUT} ${CUBIKLO_APP_ID} ${CUBIKLO_ICON_SIZES}
                   DEPENDS draw-icons VERBATIM)
add_custom_target(cubiklo_icons ALL DEPENDS ${icons})
install(DIRECTORY ${CUBIKLO_ICONS_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The screenshots the metainfo names, taken by the game's script runner under Xvfb:
# `cmake --build DIR --target appstream-screenshots` leaves them in DIR/appstream-screenshots
# for publishing at CUBIKLO_SCREENSHOT_URL.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_custom_target(appstream-screenshots
                    COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy ${XVFB_RUN} -a -s "-screen 0 1280x720x24"
                            $<TARGET_FILE:cubiklo> --seed 7 --fixed-dt 0.05 --prefs-dir ${CMAKE_BINARY_DIR}/appstream-prefs
                            --width 1280 --height 720 --windowed
                            --script ${CMAKE_SOURCE_DIR}/packaging/screenshots.script
                            --screenshot-dir ${CMAKE_BINARY_DIR}/appstream-screenshots
                    DEPENDS cubiklo VERBATIM)
endif()
