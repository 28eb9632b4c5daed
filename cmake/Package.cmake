# `make package`: a Debian package through CPack. Its library dependencies come from
# dpkg-shlibdeps; the fonts the game asks fontconfig for are named here.
set(CUBIKLO_MAINTAINER "The Cubiklo developers <cubiklo-devel@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubiklo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Cubiklo developers")
set(CPACK_PACKAGE_CONTACT ${CUBIKLO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual office-management game")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Be the boss of a small software office seen from above: hire candidates,\n\
answer pay-raise and holiday requests, send procrastinators back to work\n\
and fire the ones who rage. Money grows the office ring by ring; too many\n\
days in debt end the run. In simplified Chinese, English and traditional\n\
Chinese. Includes cubiklo-sim, the game without a window.")
# Debian keeps games in /usr/games: the package preset sets CMAKE_INSTALL_BINDIR=games.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "games")
  message(STATUS "Debian package: programs in ${CMAKE_INSTALL_BINDIR}/, not games/ (see the package preset)")
endif()
include(CPack)
