# Run by cpack for the package_source target: writes the source release,
# CPACK_SOURCE_PACKAGE_FILE_NAME.tar.gz in CPACK_PACKAGE_DIRECTORY, holding the
# files of the checked-out commit under one folder of the same name. git
# archive stamps each file with the commit's time and compresses without a
# time of its own, so one commit always gives the same bytes. Changes not yet
# committed are not part of a release.
find_program(SAG_GIT git)
if(NOT SAG_GIT OR NOT EXISTS ${CPACK_SAG_SOURCE_DIR}/.git)
    message(FATAL_ERROR "the source release is written from a git checkout, with git")
endif()
set(archive ${CPACK_PACKAGE_DIRECTORY}/${CPACK_SOURCE_PACKAGE_FILE_NAME}.tar.gz)
execute_process(
    COMMAND ${SAG_GIT} -C ${CPACK_SAG_SOURCE_DIR} -c tar.umask=0022 archive --format=tar.gz
            --prefix=${CPACK_SOURCE_PACKAGE_FILE_NAME}/ --output=${archive} HEAD
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "git archive failed")
endif()
message(STATUS "source release: ${archive}")
