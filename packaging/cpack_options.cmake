# Read by cpack as it starts each package.

# Two builds of one commit must give the same bytes, so every file in a
# package gets the time SOURCE_DATE_EPOCH names: the environment's when it
# sets one, otherwise the newest release's date from CHANGELOG.md.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SAG_SOURCE_DATE_EPOCH})
endif()

# A Debian package names who publishes it: say so while that is still the
# placeholder.
if(CPACK_SAG_PLACEHOLDER_MAINTAINER AND CPACK_GENERATOR STREQUAL "DEB")
    message(STATUS "the package names the placeholder maintainer ${CPACK_PACKAGE_CONTACT}: "
                   "configure with -DSAG_PACKAGE_MAINTAINER=\"Your Name <you@example.org>\"")
endif()
