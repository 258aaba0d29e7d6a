# The release date is read from the newest section of CHANGELOG.md, at
# configure time and by the Debian changelog writer: a date that is not a
# day of the calendar must stop it with a message naming the changelog and
# the date, and a real one, 29 February of a leap year among them, must not.
# Writes one changelog a date into WORK and reads it back, as configure
# does, in a cmake -P of this script with CHANGELOG set.
#
#   cmake -DRELEASE_DATE=cmake/ReleaseDate.cmake -DWORK=... -P check_release_date.cmake
cmake_minimum_required(VERSION 3.25)
include(${RELEASE_DATE})
if(DEFINED CHANGELOG)
    sag_newest_release(${CHANGELOG} version date)
    message(STATUS "${version} (${date})")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
# date|accepted
set(cases
    "2026-12-18|yes"
    "2026-13-45|no"   # a month of 13
    "2026-05-00|no"   # a day of 0
    "2026-04-31|no"   # 31 April
    "2027-02-30|no"   # 30 February
    "2027-02-29|no"   # 29 February of a common year
    "2028-02-29|yes"  # and of a leap year
    "2100-02-29|no"   # a century is a common year
    "2000-02-29|yes") # unless it divides by 400
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 date)
    list(GET case 1 accepted)
    set(changelog ${WORK}/${date}/CHANGELOG.md)
    file(WRITE ${changelog} "# Changelog\n\n## 2.0.0 (${date})\n\n- A release.\n\n## 1.0.0 (2026-12-18)\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DRELEASE_DATE=${RELEASE_DATE} -DCHANGELOG=${changelog}
                            -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    if(accepted)
        if(NOT result EQUAL 0 OR NOT out MATCHES "2\\.0\\.0 \\(${date}\\)")
            message(FATAL_ERROR "${date} was refused: ${out}")
        endif()
    elseif(result EQUAL 0 OR NOT out MATCHES "${changelog}: the date of section 2\\.0\\.0, ${date}, is not a date")
        message(FATAL_ERROR "${date} was not refused with a message naming the changelog and the date: ${out}")
    endif()
    message(STATUS "${date}: ${out}")
endforeach()
