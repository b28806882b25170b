# The Debian package: `scripts/package.sh` (cpack) builds ravelle_<version>_amd64.deb from
# the install rules, installed under /usr.
set(RAVELLE_PACKAGE_MAINTAINER "Tamberlin <ravelle@tamberlin.example>" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ravelle)
set(CPACK_PACKAGE_VENDOR Tamberlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter of bank statements to PDF reports and CSV files")
set(CPACK_PACKAGE_DESCRIPTION "Ravelle reads the statement files that banks, credit-card issuers and
brokers offer for download (OFX, QFX, QBO, OFC, ASO and QIF), shows their
transactions in a table and converts them into a printable statement
report or a CSV file for a spreadsheet. Its command line converts
statements to CSV without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RAVELLE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RAVELLE_WEB_SITE_URL}/ravelle)
# The libraries the program links (Qt, jemalloc, the C++ runtime) become the package's
# dependencies, with the versions this build needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time without linking it: the report's font (Liberation
# Sans, drawn for Arial); fonts for the scripts Liberation Sans has no letters for (Chinese,
# Japanese, Korean, Devanagari, Thai, Arabic payees), which the window and the report fall
# back to; xdg-open for opening a written file and the web links; Qt's native Wayland
# platform (without it the window runs through XWayland).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
