# The uninstall target: removes every file RECORD (install_record.txt, see
# InstallRecord.cmake) names, then every folder it names that is now empty,
# the deepest first, and then the record once nothing it names is left, so
# that uninstalling again removes nothing, says so and succeeds.
#
#   cmake -DRECORD=build/default/install_record.txt -P cmake/uninstall.cmake
#
# It removes a file or a link, never what a link leads to, and a folder only
# with rmdir, which removes nothing but an empty folder: nothing is removed
# recursively, and no path is ever read as a pattern or a list. It never
# acts through a link the install did not go through, nor through one that
# leads elsewhere now. What it leaves alone is said, and the uninstall then
# exits 1, with the record kept: a file or folder of the install that lies
# behind a folder that is such a link, a folder of the install that is a
# link now, and a file that holds other bytes than the install wrote there,
# which is the user's. So does one that could not remove a file of the
# install, or an empty folder it made (run without the rights the install
# had, say). A record it cannot read is left as it is, said, and removes
# nothing.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake")

if(NOT EXISTS "${RECORD}")
    message(STATUS "Nothing to uninstall: no install is recorded in ${RECORD}")
    return()
endif()
sag_read_install_record("${RECORD}" ok files hashes folders links targets)
if(NOT ok)
    message(STATUS "Nothing uninstalled: this uninstall cannot read ${RECORD}, "
                   "which an older version may have written; it is left as it is")
    return()
endif()

# Why nothing may be removed at PATH through the folders holding it, in
# REASON: empty if each of them is a folder, or a link the install went
# through that still leads where it led then.
function(sag_unsafe_way path reason)
    sag_parent_folder("${path}" folder)
    while(NOT folder STREQUAL "")
        if(IS_SYMLINK "${folder}")
            string(HEX "${folder}" hex)
            list(FIND links ${hex} at)
            if(at EQUAL -1)
                set(${reason} "its folder ${folder} is a link now" PARENT_SCOPE)
                return()
            endif()
            list(GET targets ${at} target)
            file(REAL_PATH "${folder}" now)
            string(HEX "${now}" now)
            # A record written before the place was kept names none: the
            # link is gone through, as the uninstall of then did.
            if(NOT target STREQUAL "-" AND NOT now STREQUAL target)
                sag_path_from_hex(${target} target)
                string(CONCAT why "its folder ${folder} is a link that led to ${target} "
                    "at the install, and leads elsewhere now")
                set(${reason} "${why}" PARENT_SCOPE)
                return()
            endif()
        endif()
        sag_parent_folder("${folder}" folder)
    endwhile()
    set(${reason} "" PARENT_SCOPE)
endfunction()

find_program(RMDIR rmdir)
set(removed 0)
set(left_alone 0)
set(failed 0)
foreach(hex hash IN ZIP_LISTS files hashes)
    sag_path_from_hex(${hex} file)
    if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
        continue()
    endif()
    sag_unsafe_way("${file}" reason)
    if(reason STREQUAL "" AND IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
        set(reason "the install wrote a file there, and it is a folder now")
    endif()
    # A file that holds other bytes than the install wrote is the user's
    # now; a link in its place goes, as it leads nowhere the install wrote.
    if(reason STREQUAL "" AND NOT hash STREQUAL "-" AND NOT IS_SYMLINK "${file}")
        file(SHA256 "${file}" now)
        if(NOT now STREQUAL hash)
            set(reason "it holds other bytes than the install wrote there")
        endif()
    endif()
    if(NOT reason STREQUAL "")
        message(STATUS "Leaving ${file} alone: ${reason}")
        math(EXPR left_alone "${left_alone} + 1")
        continue()
    endif()
    # A link itself goes, never what it leads to.
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(STATUS "Could not remove ${file}")
        math(EXPR failed "${failed} + 1")
    else()
        message(STATUS "Removed ${file}")
        math(EXPR removed "${removed} + 1")
    endif()
endforeach()

# Deepest first: a folder's hexadecimal path begins with its parent's, and
# so sorts after it.
list(SORT folders ORDER DESCENDING)
foreach(hex IN LISTS folders)
    sag_path_from_hex(${hex} folder)
    # A folder named by '.' or '..' (a record of before may hold one) is
    # removed by its other name, if at all.
    sag_is_dot("${folder}" dot)
    if(dot OR (NOT EXISTS "${folder}" AND NOT IS_SYMLINK "${folder}"))
        continue()
    endif()
    sag_unsafe_way("${folder}" reason)
    if(reason STREQUAL "" AND IS_SYMLINK "${folder}")
        set(reason "the install made it a folder, and it is a link now")
    elseif(reason STREQUAL "" AND NOT IS_DIRECTORY "${folder}")
        set(reason "the install made it a folder, and it is none now")
    endif()
    if(NOT reason STREQUAL "")
        message(STATUS "Leaving ${folder} alone: ${reason}")
        math(EXPR left_alone "${left_alone} + 1")
        continue()
    endif()
    if(NOT RMDIR)
        message(STATUS "Leaving the folder ${folder}: there is no rmdir to remove it with")
        continue()
    endif()
    # In the C locale, where rmdir says why in words this script knows.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${RMDIR} -- "${folder}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
    if(result EQUAL 0)
        message(STATUS "Removed the folder ${folder}")
        math(EXPR removed "${removed} + 1")
    else()
        # rmdir says why last, after the name: "Directory not empty".
        string(FIND "${error}" ": " colon REVERSE)
        math(EXPR colon "${colon} + 2")
        string(SUBSTRING "${error}" ${colon} -1 why)
        string(STRIP "${why}" why)
        message(STATUS "Leaving the folder ${folder}: ${why}")
        # One that holds files of the user's own stays, as it should; an
        # empty one that rmdir could not remove is a failure.
        if(NOT why STREQUAL "Directory not empty")
            math(EXPR failed "${failed} + 1")
        endif()
    endif()
endforeach()

if(removed EQUAL 0 AND failed EQUAL 0 AND left_alone EQUAL 0)
    message(STATUS "Nothing to uninstall: nothing that ${RECORD} names is left to remove")
endif()

# The record goes once nothing it names is left.
set(still_there FALSE)
foreach(hex IN LISTS files folders)
    sag_path_from_hex(${hex} path)
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        set(still_there TRUE)
        break()
    endif()
endforeach()
if(still_there)
    message(STATUS "Keeping ${RECORD}, for what it names that is still there")
else()
    file(REMOVE "${RECORD}")
endif()
if(failed GREATER 0)
    message(FATAL_ERROR "The uninstall could not remove ${failed} of the install's files and "
        "folders, as said above: uninstall again with the rights the install had.")
elseif(left_alone GREATER 0)
    message(FATAL_ERROR "The uninstall left ${left_alone} of the install's files and "
        "folders alone, as said above: remove the links in their way, or them, "
        "and uninstall again.")
endif()
