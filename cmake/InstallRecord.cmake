# What cmake --install wrote, so that the uninstall target (uninstall/) can
# take exactly that away again. CMake's own install_manifest.txt lists the
# files without the DESTDIR they went under, and by the paths the install
# was given, through whatever links those held. Instead each install adds
# to install_record.txt in the build folder a line for each file it wrote
# and each folder it made:
#
#   file PATH SHA256   the SHA-256 of what the install wrote there
#   folder PATH        a folder that was not there before the install
#
# PATH is the place itself, as the links and dots on the way led when the
# install began: absolute, DESTDIR and all, through no link, with no '.' or
# '..'. It is written as the hexadecimal digits of its bytes, so that no
# byte of it (a space, [ ] * ? ;, a newline, one that is no UTF-8) is ever
# read as a list separator, a pattern or the end of a line.
#
# Every install writes every file, even one that CMake would skip as up to
# date because its time stamp matches (CMAKE_INSTALL_ALWAYS), so that a
# checksum is always of what that install wrote. A file's line is written
# once the install has gone on past the file(INSTALL) that wrote it, so
# that an install that fails halfway records no file it did not finish; a
# folder's once the folder is there. Installing again before uninstalling
# adds to the record, so that one uninstall takes away every install since
# the last; where a file is named twice, the latest line counts.
#
# Refused before anything is written: a ';' in the prefix or DESTDIR, which
# would split CMake's list of the files it installed
# (CMAKE_INSTALL_MANIFEST_FILES); a '\', which CMake writes as a '/'; a
# relative prefix or DESTDIR, which would be read from whatever folder the
# install is run in; and a prefix with a '..' under a DESTDIR, which would
# write outside it.
#
# sag_begin_install_record(FOLDER...) goes before the first install rule,
# with the folders, under the prefix or absolute, that the install writes
# into; sag_end_install_record() after the last. This file is included
# when configuring, and again by the install, which calls the functions
# below the first two.

function(sag_begin_install_record)
    set(folders)
    foreach(folder IN LISTS ARGN)
        string(HEX "${folder}" hex)
        list(APPEND folders ${hex})
    endforeach()
    install(CODE "include([==[${CMAKE_CURRENT_FUNCTION_LIST_FILE}]==])
sag_install_record_begins([==[${PROJECT_BINARY_DIR}/install_record.txt]==] ${folders})")
endfunction()

function(sag_end_install_record)
    install(CODE "sag_install_record_ends()")
    add_custom_target(uninstall
        COMMAND sag_uninstall ${PROJECT_BINARY_DIR}/install_record.txt
        COMMENT "Removing what cmake --install wrote"
        VERBATIM)
endfunction()

# The bytes whose hexadecimal digits HEX holds, two a byte.
function(sag_path_from_hex hex out)
    set(path "")
    string(LENGTH "${hex}" length)
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 digits)
        math(EXPR code "0x${digits}")
        string(ASCII ${code} byte)
        string(APPEND path "${byte}")
        math(EXPR at "${at} + 2")
    endwhile()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The place PATH names now, in OUT: the absolute path through no link, with
# no '.', '..' or empty name, each link on the way resolved and each '..'
# taken from there. In TO_MAKE, as hexadecimal paths, the folders on the
# way that are not there, which the install's mkdir makes as it goes (one
# before a '..' too).
function(sag_physical_path path out to_make_out)
    set(physical "")
    set(to_make)
    set(rest "${path}/")
    while(NOT rest STREQUAL "")
        string(FIND "${rest}" "/" slash)
        string(SUBSTRING "${rest}" 0 ${slash} name)
        math(EXPR slash "${slash} + 1")
        string(SUBSTRING "${rest}" ${slash} -1 rest)
        if(name STREQUAL "" OR name STREQUAL ".")
            continue()
        elseif(name STREQUAL "..")
            string(FIND "${physical}" "/" slash REVERSE)
            if(slash GREATER_EQUAL 0)
                string(SUBSTRING "${physical}" 0 ${slash} physical)
            endif()
        elseif(IS_SYMLINK "${physical}/${name}")
            file(REAL_PATH "${physical}/${name}" physical)
        else()
            if(NOT EXISTS "${physical}/${name}")
                string(HEX "${physical}/${name}" hex)
                list(APPEND to_make ${hex})
            endif()
            string(APPEND physical "/${name}")
        endif()
    endwhile()
    set(${out} "${physical}" PARENT_SCOPE)
    set(${to_make_out} ${to_make} PARENT_SCOPE)
endfunction()

# At install time, before anything is written: refuses a prefix or DESTDIR
# the record cannot carry, and keeps where each folder of the install is
# and which of them, and of the folders on their way, are not there yet.
function(sag_install_record_begins record)
    foreach(name "the prefix" DESTDIR)
        if(name STREQUAL "DESTDIR")
            set(path "$ENV{DESTDIR}")
        else()
            set(path "${CMAKE_INSTALL_PREFIX}")
        endif()
        string(FIND "${path}" ";" semicolon)
        string(FIND "${path}" "\\" backslash)
        string(SUBSTRING "${path}" 0 1 first)
        if(NOT semicolon EQUAL -1)
            message(FATAL_ERROR "Refusing to install: ${name} ${path} holds a ';', which "
                "CMake reads as a list separator in its list of the installed files, "
                "so the uninstall could not find them. Nothing is written.")
        elseif(NOT backslash EQUAL -1)
            message(FATAL_ERROR "Refusing to install: ${name} ${path} holds a '\\', which "
                "CMake's install writes as a '/'. Nothing is written.")
        elseif(NOT path STREQUAL "" AND NOT first STREQUAL "/")
            message(FATAL_ERROR "Refusing to install: ${name} ${path} is not an "
                "absolute path. Nothing is written.")
        endif()
    endforeach()
    string(FIND "${CMAKE_INSTALL_PREFIX}/" "/../" climbs)
    if(NOT "$ENV{DESTDIR}" STREQUAL "" AND NOT climbs EQUAL -1)
        message(FATAL_ERROR "Refusing to install: the prefix ${CMAKE_INSTALL_PREFIX} holds "
            "a '..', which can lead out of DESTDIR $ENV{DESTDIR}. Nothing is written.")
    endif()
    set(ENV{CMAKE_INSTALL_ALWAYS} 1)
    set(folders)
    set(to_make)
    foreach(hex IN LISTS ARGN)
        sag_path_from_hex(${hex} folder)
        # One given as an absolute path, as a packager may give the man
        # pages' folder, goes there, under the DESTDIR, not under the prefix.
        if(IS_ABSOLUTE "${folder}")
            sag_physical_path("$ENV{DESTDIR}${folder}" physical made)
        else()
            sag_physical_path("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}" physical made)
        endif()
        string(HEX "${physical}" physical)
        list(APPEND folders ${physical})
        list(APPEND to_make ${made})
    endforeach()
    list(REMOVE_DUPLICATES to_make)
    set_property(GLOBAL PROPERTY sag_record "${record}")
    set_property(GLOBAL PROPERTY sag_record_folders ${folders})
    set_property(GLOBAL PROPERTY sag_record_to_make ${to_make})
    # How much of CMAKE_INSTALL_MANIFEST_FILES is recorded, and how much of
    # it was there at the last change.
    set_property(GLOBAL PROPERTY sag_record_done 0)
    set_property(GLOBAL PROPERTY sag_record_seen 0)
    variable_watch(CMAKE_INSTALL_MANIFEST_FILES sag_install_record_grows)
endfunction()

# Called as each file(INSTALL) ends, having added the files it wrote to
# CMAKE_INSTALL_MANIFEST_FILES, or having failed: the files of the one
# before are finished, since the install went on past it.
function(sag_install_record_grows variable access)
    if(NOT access STREQUAL "MODIFIED_ACCESS")
        return()
    endif()
    get_property(seen GLOBAL PROPERTY sag_record_seen)
    sag_install_record_files(${seen})
    string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" length)
    set_property(GLOBAL PROPERTY sag_record_seen ${length})
    sag_install_record_folders()
endfunction()

# At install time, after the last install rule has run.
function(sag_install_record_ends)
    string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" length)
    sag_install_record_files(${length})
    sag_install_record_folders()
endfunction()

# Records the files of CMAKE_INSTALL_MANIFEST_FILES, which joins them with
# ';', from what is recorded up to the character UP_TO, each with the
# SHA-256 of what it holds, which is what the install wrote. The string is
# split at each ';' by hand, never as a list, which a '[' in a path would
# keep from splitting.
function(sag_install_record_files up_to)
    get_property(record GLOBAL PROPERTY sag_record)
    get_property(folders GLOBAL PROPERTY sag_record_folders)
    get_property(done GLOBAL PROPERTY sag_record_done)
    math(EXPR count "${up_to} - ${done}")
    string(SUBSTRING "${CMAKE_INSTALL_MANIFEST_FILES}" ${done} ${count} rest)
    set_property(GLOBAL PROPERTY sag_record_done ${up_to})
    while(NOT rest STREQUAL "")
        string(FIND "${rest}" ";" semicolon)
        if(semicolon EQUAL -1)
            set(file "${rest}")
            set(rest "")
        else()
            string(SUBSTRING "${rest}" 0 ${semicolon} file)
            math(EXPR semicolon "${semicolon} + 1")
            string(SUBSTRING "${rest}" ${semicolon} -1 rest)
        endif()
        if(file STREQUAL "")
            continue()
        endif()
        string(FIND "${file}" "/" slash REVERSE)
        string(SUBSTRING "${file}" 0 ${slash} folder)
        math(EXPR slash "${slash} + 1")
        string(SUBSTRING "${file}" ${slash} -1 name)
        # Where the folder leads now must be where it led when the install
        # began: otherwise the file is not where the record would say.
        sag_physical_path("$ENV{DESTDIR}${folder}" physical made)
        string(HEX "${physical}" hex)
        list(FIND folders ${hex} at)
        if(at EQUAL -1)
            message(WARNING "Not recording $ENV{DESTDIR}${file} for the uninstall: its folder "
                "leads to ${physical} now, not where a folder of the install led when it began")
            continue()
        endif()
        set(path "${physical}/${name}")
        if(IS_SYMLINK "${path}" OR IS_DIRECTORY "${path}" OR NOT EXISTS "${path}")
            continue()
        endif()
        file(SHA256 "${path}" hash)
        string(HEX "${path}" hex)
        file(APPEND "${record}" "file ${hex} ${hash}\n")
    endwhile()
endfunction()

# Records each folder the install was to make that is there now.
function(sag_install_record_folders)
    get_property(record GLOBAL PROPERTY sag_record)
    get_property(to_make GLOBAL PROPERTY sag_record_to_make)
    set(still)
    foreach(hex IN LISTS to_make)
        sag_path_from_hex(${hex} folder)
        if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
            file(APPEND "${record}" "folder ${hex}\n")
        else()
            list(APPEND still ${hex})
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY sag_record_to_make ${still})
endfunction()
