# The Debian package (`make package`, or `cpack -G DEB` in a build folder). Library dependencies are
# found by dpkg-shlibdeps; the fonts the text is drawn with are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curbside)
set(CPACK_PACKAGE_VENDOR "The Curbside developers")
set(CPACK_PACKAGE_CONTACT "${CURBSIDE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual top-down taxi game")
# The long description, in lines that fit 80 columns in the package's control file.
set(CPACK_PACKAGE_DESCRIPTION "Drive a taxi along a road built anew for every level: hold to
drive, let go to brake, pick passengers up and drop them off for a fare,
and keep clear of the cross traffic and the trains. In Chinese or English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are Chinese and English: Noto Sans CJK (91 MB installed) draws both and is what the game is
# drawn and tested with; WenQuanYi Micro Hei (5 MB) covers GB2312, which holds every Chinese character
# the content uses, and Latin: for a system that would rather not install the larger one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
# A game's binary lives in /usr/games in a Debian package; the plain install keeps bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageGamesDir.cmake)
include(CPack)
