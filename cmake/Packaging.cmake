# cpack -G DEB: a Debian package that declares the libraries it links (found
# by dpkg-shlibdeps) and the font packages the layout is measured against,
# with a stripped program, its manual page, the machine-readable licence and
# a changelog, as lintian checks them.
set(CPACK_PACKAGE_NAME pelomar)
set(CPACK_PACKAGE_VENDOR "Brasmo")
set(CPACK_PACKAGE_CONTACT "${PELOMAR_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brasmo <${PELOMAR_CONTACT}>")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-wine, qt6-translations-l10n")
# In a Wayland session Qt then runs natively: sharp at the desktop's scale,
# and fitted inside the output (under XWayland a scaled desktop enlarges the
# window's pixels).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is what follows it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Father and mother with two alleles each, their gametes and the four\nchildren; typing an allele into one of its boxes shows it in the other three.\nLicensed under the MIT licence.")
# Installed-Size as dpkg counts it (the script says why).
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebInstalledSize.cmake")
include(CPack)
