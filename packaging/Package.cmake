# The release packages, written by cpack from what cmake --install installs.
# These are CPack's settings, included from the root CMakeLists.txt, where
# include(CPack) writes CPackConfig.cmake and the package targets; the install
# rules of what goes in beside the programs are in packaging/CMakeLists.txt,
# a folder of its own, whose rules run in the order of the folders.
#
# The packages: the Debian package (cpack -G DEB in the build folder, or the
# package target), with both programs, their man pages, the copyright file
# and the changelog; and the source release (the package_source target).
# Both must be reproducible: two builds of one commit give the same bytes.
set(CPACK_PACKAGE_NAME sagtools)
set(CPACK_PACKAGE_VENDOR "the sagtools authors")
set(CPACK_PACKAGE_CONTACT "${SAG_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [=[
A line array is a line of sensors that would sit a fixed distance apart if it
were straight, bowed sideways in the water. Both programs model the bowed line
as a parabola on a shortened chord, with the elements respaced along it so
that neighbours stay the same distance apart, and print where every element
lies, in metres.

flatsag places a horizontal array at a depth along a bearing and prints the
position list that the field program brinefold reads. hangsag hangs a tilted
array from the depth of its first element and prints the depth and range of
every element.]=])
set(CPACK_STRIP_FILES ON)
if(WIN32)
    # sagtools-VERSION-win64.zip, holding the folder of the same name.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
    # A package for others names who publishes it: say so while the
    # maintainer is still the placeholder, at configure time and again
    # whenever cpack builds a package.
    if(SAG_PACKAGE_MAINTAINER STREQUAL SAG_PLACEHOLDER_MAINTAINER)
        message(STATUS "Debian package maintainer: the placeholder ${SAG_PACKAGE_MAINTAINER}; "
                       "set SAG_PACKAGE_MAINTAINER to whoever publishes the package")
        set(CPACK_SAG_PLACEHOLDER_MAINTAINER ON)
    endif()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION science)
endif()
# Reproducible packages: every file's time is the release date, unless the
# environment sets SOURCE_DATE_EPOCH, which cpack reads when it runs.
set(CPACK_SAG_SOURCE_DATE_EPOCH ${SAG_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)
# The source release, sagtools-VERSION.tar.gz: the committed files under one
# folder of that name, written by git archive, so the same commit always
# gives the same bytes.
set(CPACK_SOURCE_GENERATOR External)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_EXTERNAL_ENABLE_STAGING OFF)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/source_archive.cmake)
set(CPACK_SAG_SOURCE_DIR ${PROJECT_SOURCE_DIR})
find_program(SAG_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SAG_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS "dpkg-shlibdeps not found: the Debian package gets no Depends field")
endif()
include(CPack)
