# What `cmake --install` puts where, and the Debian package CPack makes of it (`cpack -G DEB` in the
# build tree). The layout is the usual one below a prefix:
#   bin/wayfare                                       the program
#   share/wayfare/content/...                         the map and the config records
#   share/wayfare/fonts/*.ttf                         the two Latin faces and the cut CJK fallback
#   share/applications/org.wayfare.Wayfare.desktop   the desktop entry
#   share/metainfo/org.wayfare.Wayfare.metainfo.xml   the AppStream description
#   share/icons/hicolor/<n>x<n>/apps/wayfare.png      the icon, painted by tools/appicon at build time
# The program finds its content and fonts from its own path (../share/wayfare), never from the build
# or source tree (app/ContentFolder.h).
include("${CMAKE_SOURCE_DIR}/cmake/WayfareFonts.cmake")

set(WAYFARE_SHARE "${CMAKE_INSTALL_DATADIR}/wayfare")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${WAYFARE_SHARE}/content")
wayfare_cut_fallback_font(wayfare_fonts)
install(FILES ${WAYFARE_LATIN_FONTS} "${WAYFARE_CUT_FALLBACK}" DESTINATION "${WAYFARE_SHARE}/fonts")

# The icon theme's usual sizes.
set(WAYFARE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
set(icons "")
foreach(size IN LISTS WAYFARE_ICON_SIZES)
  list(APPEND icons "${icon_dir}/wayfare-${size}.png")
  install(FILES "${icon_dir}/wayfare-${size}.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME wayfare.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND wayfare-appicon "${icon_dir}" ${WAYFARE_ICON_SIZES}
  DEPENDS wayfare-appicon
  COMMENT "Painting the game's icon")
add_custom_target(wayfare_icons ALL DEPENDS ${icons})

install(FILES "${CMAKE_SOURCE_DIR}/packaging/org.wayfare.Wayfare.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The release line carries the date of the commit built (the configure date outside git), so a
# rebuild of one commit makes the same file.
execute_process(COMMAND git -C "${CMAKE_SOURCE_DIR}" log -1 --format=%cs OUTPUT_VARIABLE WAYFARE_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT WAYFARE_RELEASE_DATE)
  string(TIMESTAMP WAYFARE_RELEASE_DATE "%Y-%m-%d" UTC)
endif()
configure_file("${CMAKE_SOURCE_DIR}/packaging/org.wayfare.Wayfare.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/org.wayfare.Wayfare.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/org.wayfare.Wayfare.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The Debian package: `cpack -G DEB` (or `cmake --build build --target package`) writes
# build/package/wayfare_<version>_<arch>.deb. The libraries the program links are found by
# dpkg-shlibdeps; what it loads at run time by name is listed: the GL drivers behind libepoxy.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wayfare)
set(CPACK_PACKAGE_VENDOR "Wayfare")
set(CPACK_PACKAGE_CONTACT "Wayfare developers <wayfare@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle strategy game: roads between cities, cars that pay")
set(CPACK_PACKAGE_DESCRIPTION "Drag roads between the cities of a continent map; cars drive them and pay money and
experience. Money opens areas and upgrades cities, keys open countries, and a finished continent
can be reset.")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The Debian package of this tree, installed into a scratch root and played from there. Once per
# test command: the sanitizer tree's program is not what a player installs.
if(NOT WAYFARE_SANITIZE)
  add_test(NAME install_package COMMAND "${CMAKE_SOURCE_DIR}/packaging/check_package.sh" "${CMAKE_BINARY_DIR}"
                                        "${CMAKE_SOURCE_DIR}")
  set_tests_properties(install_package PROPERTIES TIMEOUT 120)
endif()
