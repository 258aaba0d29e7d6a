# Writes OUT, the Debian changelog of PACKAGE, from IN, the project's
# CHANGELOG.md: every "## VERSION (YYYY-MM-DD)" section becomes one entry
# signed by MAINTAINER, its paragraphs and "- " items becoming "  * " items
# and its "  - " items "    - ". The newest section must be VERSION, the
# project's own, so the two cannot drift apart.
#
#   cmake -DIN=... -DOUT=... -DPACKAGE=... -DVERSION=... -DMAINTAINER=... -P debian_changelog.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ReleaseDate.cmake)

# "Fri, 18 Dec 2026 00:00:00 +0000" for 2026-12-18; 1970-01-01 was a Thursday.
function(rfc2822_date year month day result)
    sag_days_since_epoch(${year} ${month} ${day} days)
    math(EXPR weekday "(${days} + 4) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    math(EXPR month_index "${month} - 1")
    list(GET months ${month_index} month_name)
    if(day LESS 10)
        set(day "0${day}")
    endif()
    set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# One list element per line, empty lines kept. Semicolons, which would split
# a CMake list, and square brackets, between which a CMake list does not
# split (so an unbalanced "[" would join every line after it into one), stand
# aside until the end.
file(READ ${IN} content)
string(REPLACE ";" "@semicolon@" content "${content}")
string(REPLACE "[" "@open_bracket@" content "${content}")
string(REPLACE "]" "@close_bracket@" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(text "")
set(entry_version "")
set(entry_date "")
set(in_paragraph FALSE)

macro(close_entry)
    if(entry_version)
        string(APPEND text "\n -- ${MAINTAINER}  ${entry_date}\n")
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        set(version ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_2})
        math(EXPR month "${CMAKE_MATCH_3}")
        math(EXPR day "${CMAKE_MATCH_4}")
        sag_check_release_date(${IN} ${version} ${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4})
        if(NOT entry_version AND NOT version STREQUAL VERSION)
            message(FATAL_ERROR "${IN}: the newest section is ${version}, but the project is ${VERSION}")
        endif()
        close_entry()
        if(entry_version)
            string(APPEND text "\n")
        endif()
        set(entry_version ${version})
        rfc2822_date(${year} ${month} ${day} entry_date)
        string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        set(in_paragraph FALSE)
    elseif(NOT entry_version OR line MATCHES "^#")
        # The title and the text above the first version belong to no entry.
    elseif(line STREQUAL "")
        set(in_paragraph FALSE)
    elseif(line MATCHES "^- (.*)$")
        string(APPEND text "  * ${CMAKE_MATCH_1}\n")
        set(in_paragraph TRUE)
    elseif(line MATCHES "^  - (.*)$")
        string(APPEND text "    - ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
        string(APPEND text "      ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)$")
        string(APPEND text "    ${CMAKE_MATCH_1}\n")
    elseif(in_paragraph)
        string(APPEND text "    ${line}\n")
    else()
        string(APPEND text "  * ${line}\n")
        set(in_paragraph TRUE)
    endif()
endforeach()
close_entry()
if(NOT entry_version)
    message(FATAL_ERROR "${IN}: no section \"## VERSION (YYYY-MM-DD)\"")
endif()
string(REPLACE "@semicolon@" ";" text "${text}")
string(REPLACE "@open_bracket@" "[" text "${text}")
string(REPLACE "@close_bracket@" "]" text "${text}")
file(WRITE ${OUT} "${text}")
