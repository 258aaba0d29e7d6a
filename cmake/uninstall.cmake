# The uninstall target: removes every file RECORD (install_record.txt, see
# InstallRecord.cmake) names, then every folder it names that is now empty,
# the deepest first, and then the record, so that uninstalling again removes
# nothing and succeeds. A folder that still holds anything stays.
#
#   cmake -DRECORD=build/default/install_record.txt -P cmake/uninstall.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS ${RECORD})
    message(STATUS "Nothing to uninstall: no install is recorded in ${RECORD}")
    return()
endif()
file(STRINGS ${RECORD} files REGEX "^file ")
file(STRINGS ${RECORD} folders REGEX "^folder ")
list(TRANSFORM files REPLACE "^file " "")
list(TRANSFORM folders REPLACE "^folder " "")
foreach(file IN LISTS files)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Removing ${file}")
        file(REMOVE "${file}")
    endif()
endforeach()
# Deepest first: a longer path is never the parent of a shorter one.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}")
        file(GLOB left "${folder}/*" "${folder}/.*")
        if(NOT left)
            message(STATUS "Removing the folder ${folder}")
            file(REMOVE_RECURSE "${folder}")
        endif()
    endif()
endforeach()
file(REMOVE ${RECORD})
