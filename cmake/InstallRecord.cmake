# What cmake --install wrote, so that the uninstall target can take exactly
# that away again. CMake's own install_manifest.txt lists the files without
# the DESTDIR they went under, so removing what it lists after a staged
# install would remove the files under the real prefix. Instead the install
# writes install_record.txt into the build folder: each file as it was
# written, DESTDIR and all, with the SHA-256 of what the install wrote in
# it, so that the uninstall leaves a file the user put in its place; each
# folder the install made, which did not exist before it; and each link on
# the way to any of them, with the place it led to then: the uninstall goes
# through a link only while it still leads there. Installing again before
# uninstalling keeps what the record before names, files, folders and
# links, so that one uninstall takes away every install since the last,
# into whichever prefixes they went.
#
# A path is data: the record holds each one as the hexadecimal digits of its
# bytes, one a line after the word file, folder or link (a file's line holds
# its SHA-256 as well, a link's the place it led to), so that no byte of it
# (a space, [ ] * ? ;, a newline, one that is no UTF-8) is ever read as a
# list separator, a pattern or the end of a line. Two bytes CMake's install
# cannot carry are refused before anything is written: a ';' in the prefix or
# DESTDIR would split CMake's list of the files it installed
# (CMAKE_INSTALL_MANIFEST_FILES), and CMake writes a '\' as a '/'. So is a
# relative prefix or DESTDIR, which the uninstall, run elsewhere, would read
# from another folder, and a prefix with a '..' under a DESTDIR, which
# would write outside it.
#
# sag_begin_install_record(FOLDER...) goes before the first install rule,
# with the folders, under the prefix or absolute, that the install writes
# into; sag_end_install_record() after the last. The uninstall
# (cmake/uninstall.cmake) reads the record with sag_read_install_record.
# This file is included when configuring, and again by the install and the
# uninstall, which call the functions below the first two.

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
    set(record ${PROJECT_BINARY_DIR}/install_record.txt)
    install(CODE "sag_install_record_ends([==[${record}]==])")
    add_custom_target(uninstall
        COMMAND ${CMAKE_COMMAND} -DRECORD=${record} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
        COMMENT "Removing what cmake --install wrote"
        VERBATIM)
endfunction()

# The folder holding PATH, without the slashes that end it; empty for the
# root, or for a name in the root.
function(sag_parent_folder path out)
    string(FIND "${path}" "/" slash REVERSE)
    if(slash LESS 0)
        set(slash 0)
    endif()
    string(SUBSTRING "${path}" 0 ${slash} parent)
    string(LENGTH "${parent}" length)
    while(length GREATER 0)
        math(EXPR last "${length} - 1")
        string(SUBSTRING "${parent}" ${last} 1 char)
        if(NOT char STREQUAL "/")
            break()
        endif()
        string(SUBSTRING "${parent}" 0 ${last} parent)
        set(length ${last})
    endwhile()
    set(${out} "${parent}" PARENT_SCOPE)
endfunction()

# Whether PATH ends in the name '.' or '..', which names a folder that is
# also named otherwise, and which mkdir never makes.
function(sag_is_dot path out)
    string(FIND "${path}" "/" slash REVERSE)
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING "${path}" ${slash} -1 name)
    if(name STREQUAL "." OR name STREQUAL "..")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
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

# Reads RECORD into four lists of hexadecimal paths, FILES, FOLDERS, LINKS
# and, for each link, the place it led to at the install in TARGETS (or -
# where the record has none), which no list separator or bracket can split,
# and for each file the SHA-256 of what the install wrote in HASHES (or -);
# OK is false, and the lists empty, if RECORD is not a record this file
# wrote.
function(sag_read_install_record record ok_var files_var hashes_var folders_var links_var
         targets_var)
    set(got_file)
    set(got_hash)
    set(got_folder)
    set(got_link)
    set(got_target)
    set(readable FALSE)
    file(READ "${record}" content)
    # Only the three words, hexadecimal digits, spaces and line ends: then
    # file(STRINGS) gives each line as a list item, whole.
    if(content MATCHES "^[a-z0-9 \n]+$")
        set(readable TRUE)
        file(STRINGS "${record}" lines)
        foreach(line IN LISTS lines)
            if(line MATCHES "^folder (([0-9a-f][0-9a-f])+)$")
                list(APPEND got_folder ${CMAKE_MATCH_1})
                set(hexes ${CMAKE_MATCH_1})
            elseif(line MATCHES "^file (([0-9a-f][0-9a-f])+)( ([0-9a-f]+))?$")
                list(APPEND got_file ${CMAKE_MATCH_1})
                set(hexes ${CMAKE_MATCH_1})
                string(LENGTH "${CMAKE_MATCH_4}" length)
                if(length EQUAL 64)
                    list(APPEND got_hash ${CMAKE_MATCH_4})
                elseif(length EQUAL 0)
                    list(APPEND got_hash -)
                else()
                    set(readable FALSE)
                endif()
            elseif(line MATCHES "^link (([0-9a-f][0-9a-f])+)( (([0-9a-f][0-9a-f])+))?$")
                list(APPEND got_link ${CMAKE_MATCH_1})
                set(hexes ${CMAKE_MATCH_1} ${CMAKE_MATCH_4})
                # A record written before the place was kept names none.
                if("${CMAKE_MATCH_4}" STREQUAL "")
                    list(APPEND got_target -)
                else()
                    list(APPEND got_target ${CMAKE_MATCH_4})
                endif()
            else()
                set(readable FALSE)
                set(hexes)
            endif()
            # No path holds a byte 0.
            foreach(hex IN LISTS hexes)
                if(hex MATCHES "^(..)*00")
                    set(readable FALSE)
                endif()
            endforeach()
        endforeach()
    endif()
    if(NOT readable)
        set(got_file)
        set(got_hash)
        set(got_folder)
        set(got_link)
        set(got_target)
    endif()
    set(${ok_var} ${readable} PARENT_SCOPE)
    set(${files_var} ${got_file} PARENT_SCOPE)
    set(${hashes_var} ${got_hash} PARENT_SCOPE)
    set(${folders_var} ${got_folder} PARENT_SCOPE)
    set(${links_var} ${got_link} PARENT_SCOPE)
    set(${targets_var} ${got_target} PARENT_SCOPE)
endfunction()

# At install time, before anything is written: refuses a prefix or DESTDIR
# the record cannot carry, and keeps in sag_install_made the folders that
# the install is about to make, and in sag_install_before and
# sag_install_hashes the files, and in sag_install_links and
# sag_install_targets the links, of the record before. From then on the record is written again after each file the
# install writes, so that an install that fails halfway still leaves a
# record of what it wrote.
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
    # Under a DESTDIR, a '..' in the prefix would climb out of it.
    string(FIND "${CMAKE_INSTALL_PREFIX}/" "/../" climbs)
    if(NOT "$ENV{DESTDIR}" STREQUAL "" AND NOT climbs EQUAL -1)
        message(FATAL_ERROR "Refusing to install: the prefix ${CMAKE_INSTALL_PREFIX} holds "
            "a '..', which can lead out of DESTDIR $ENV{DESTDIR}. Nothing is written.")
    endif()
    set(files)
    set(hashes)
    set(before)
    set(links)
    set(targets)
    if(EXISTS "${record}")
        sag_read_install_record("${record}" ok files hashes before links targets)
    endif()
    set(made)
    foreach(hex IN LISTS ARGN)
        sag_path_from_hex(${hex} folder)
        # One given as an absolute path, as a packager may give the man
        # pages' folder, goes there, under the DESTDIR, and not under the
        # prefix.
        if(IS_ABSOLUTE "${folder}")
            set(path "$ENV{DESTDIR}${folder}")
        else()
            set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
        endif()
        # The record holds one place for each path: through a link of the
        # record before that leads elsewhere now, this install would write
        # files the record names as being in the place it led to then.
        sag_parent_folder("${path}" way)
        while(NOT way STREQUAL "")
            string(HEX "${way}" link)
            list(FIND links ${link} at)
            if(NOT at EQUAL -1 AND IS_SYMLINK "${way}")
                list(GET targets ${at} target)
                file(REAL_PATH "${way}" now)
                string(HEX "${now}" now)
                if(NOT target STREQUAL "-" AND NOT now STREQUAL target)
                    message(FATAL_ERROR "Refusing to install: ${way} is a link that led "
                        "elsewhere at the install recorded in ${record}, which is not "
                        "uninstalled yet: uninstall it first. Nothing is written.")
                endif()
            endif()
            sag_parent_folder("${way}" way)
        endwhile()
        while(NOT path STREQUAL "" AND NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
            sag_is_dot("${path}" dot)
            if(NOT dot)
                string(HEX "${path}" hex)
                list(APPEND made ${hex})
            endif()
            sag_parent_folder("${path}" path)
        endwhile()
    endforeach()
    list(APPEND made ${before})
    set(sag_install_made ${made} PARENT_SCOPE)
    set(sag_install_before ${files} PARENT_SCOPE)
    set(sag_install_hashes ${hashes} PARENT_SCOPE)
    set(sag_install_links ${links} PARENT_SCOPE)
    set(sag_install_targets ${targets} PARENT_SCOPE)
    set(sag_install_record "${record}" PARENT_SCOPE)
    variable_watch(CMAKE_INSTALL_MANIFEST_FILES sag_install_record_grows)
endfunction()

# Called each time the install adds a file to CMAKE_INSTALL_MANIFEST_FILES.
function(sag_install_record_grows variable access)
    if(access STREQUAL "MODIFIED_ACCESS")
        sag_install_record_write("${sag_install_record}" FALSE)
    endif()
endfunction()

# At install time, after the last file is written: writes the record.
function(sag_install_record_ends record)
    sag_install_record_write("${record}" TRUE)
endfunction()

# Writes the record: each file with the SHA-256 of what it holds now, so
# that the uninstall can tell a file the user put in its place. The file
# the install has only just added to its manifest is not written yet,
# unless the install is FINISHED: it goes in without one.
function(sag_install_record_write record finished)
    # CMAKE_INSTALL_MANIFEST_FILES joins the files with ';', and the prefix
    # holds none: split it at each, never as a list, which a '[' in a path
    # would keep from splitting.
    set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
    set(files)
    set(hashes)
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
        if(NOT file STREQUAL "")
            set(path "$ENV{DESTDIR}${file}")
            string(HEX "${path}" hex)
            list(FIND files ${hex} at)
            if(NOT at EQUAL -1)
                list(REMOVE_AT files ${at})
                list(REMOVE_AT hashes ${at})
            endif()
            set(hash -)
            if((finished OR NOT rest STREQUAL "") AND EXISTS "${path}"
               AND NOT IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
                file(SHA256 "${path}" hash)
            endif()
            list(APPEND files ${hex})
            list(APPEND hashes ${hash})
        endif()
    endwhile()
    # The files of the record before that this install did not write again
    # keep what they held then.
    foreach(hex hash IN ZIP_LISTS sag_install_before sag_install_hashes)
        list(FIND files ${hex} at)
        if(at EQUAL -1)
            list(APPEND files ${hex})
            list(APPEND hashes ${hash})
        endif()
    endforeach()
    set(folders ${sag_install_made})
    list(REMOVE_DUPLICATES folders)
    # Every link on the way to a file or folder of the install, such as a
    # home folder that is a link, with the place it leads to now (a link of
    # the record before keeps the place it led to then): the uninstall goes
    # through these while they lead there, and through no other.
    set(links ${sag_install_links})
    set(targets ${sag_install_targets})
    foreach(hex IN LISTS files folders)
        sag_path_from_hex(${hex} path)
        sag_parent_folder("${path}" path)
        while(NOT path STREQUAL "")
            if(IS_SYMLINK "${path}")
                string(HEX "${path}" link)
                list(FIND links ${link} at)
                if(at EQUAL -1)
                    file(REAL_PATH "${path}" target)
                    string(HEX "${target}" target)
                    list(APPEND links ${link})
                    list(APPEND targets ${target})
                endif()
            endif()
            sag_parent_folder("${path}" path)
        endwhile()
    endforeach()
    set(content "")
    foreach(hex hash IN ZIP_LISTS files hashes)
        if(hash STREQUAL "-")
            string(APPEND content "file ${hex}\n")
        else()
            string(APPEND content "file ${hex} ${hash}\n")
        endif()
    endforeach()
    foreach(hex IN LISTS folders)
        string(APPEND content "folder ${hex}\n")
    endforeach()
    foreach(link target IN ZIP_LISTS links targets)
        if(target STREQUAL "-")
            string(APPEND content "link ${link}\n")
        else()
            string(APPEND content "link ${link} ${target}\n")
        endif()
    endforeach()
    file(WRITE "${record}" "${content}")
endfunction()
