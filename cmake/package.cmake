# The Debian package of the installed tree: `cpack -G DEB` in the release build folder makes
# cubetiles_<version>_<arch>.deb, which installs under /usr (/usr/bin/cubetiles finds its assets
# in /usr/share/cubetiles/assets, as any installed tree) with Depends worked out from the
# program's shared libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME cubetiles)
set(CPACK_PACKAGE_VENDOR "The cubetiles developers")
set(CPACK_PACKAGE_CONTACT "The cubetiles developers <developers@cubetiles.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D tile-matching puzzle with cubic tiles")
set(CPACK_PACKAGE_DESCRIPTION "Turn and zoom a stack of cubic tiles, tap two free tiles with the same face and the pair
shrinks away; clear the board to win. Classic, Modern and Innovate levels, a challenge map,
random-tile levels and four tile themes.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GLES and EGL through libglvnd need a driver; Mesa's draws in software where there is no GPU.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
include(CPack)
