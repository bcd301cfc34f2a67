# What `cmake --install` puts where. The game finds its data at ../share/curbside from its executable,
# so the binary stays one folder below the prefix: bin/ here, games/ in the Debian package
# (Package.cmake moves it).
include(GNUInstallDirs)

set(CURBSIDE_APP_ID org.curbside.curbside)
set(CURBSIDE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/curbside)

install(TARGETS curbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets DESTINATION ${CURBSIDE_DATA_DESTINATION})
if(EXISTS ${PROJECT_SOURCE_DIR}/content)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/content DESTINATION ${CURBSIDE_DATA_DESTINATION})
endif()

install(FILES ${PROJECT_SOURCE_DIR}/dist/${CURBSIDE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${CURBSIDE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: one SVG, installed as the scalable icon and rendered to the usual bitmap sizes.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_svg ${PROJECT_SOURCE_DIR}/dist/curbside.svg)
set(icon_pngs)
foreach(size 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${CURBSIDE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(curbside_icons ALL DEPENDS ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${CURBSIDE_APP_ID}.svg)

# The man page, printed by the built game from its own option table.
set(man_page ${CMAKE_BINARY_DIR}/man/curbside.6.gz)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:curbside> -DOUT=${man_page}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS curbside ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
add_custom_target(curbside_man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Who answers for the CPack package: its Maintainer field. Another packager sets their own with
# -DCURBSIDE_MAINTAINER="Name <address>".
set(CURBSIDE_MAINTAINER "Curbside developers <maintainers@curbside.org>" CACHE STRING
  "Maintainer of the Debian package, as Name <address>")

# The copyright file (DEP-5) and the changelog are the Debian source package's (debian/).
set(CURBSIDE_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curbside)
set(changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog VERBATIM)
add_custom_target(curbside_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${changelog_gz} DESTINATION ${CURBSIDE_DOC_DESTINATION})
