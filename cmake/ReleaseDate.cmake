# Dates of releases, as CHANGELOG.md gives them: "## VERSION (YYYY-MM-DD)"
# heads each release's section, newest first. Used at configure time (the
# man pages' date, the time stamp of the release files) and by the Debian
# changelog writer.

# Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
function(sag_days_since_epoch year month day result)
    math(EXPR month "${month}")  # "08" is 8, not an octal error
    math(EXPR day "${day}")
    # Years counted from March, so that a leap day ends its year.
    if(month LESS_EQUAL 2)
        math(EXPR march_year "${year} - 1")
        math(EXPR shifted "${month} + 9")
    else()
        set(march_year ${year})
        math(EXPR shifted "${month} - 3")
    endif()
    math(EXPR era "${march_year} / 400")
    math(EXPR year_of_era "${march_year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${shifted} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${result} ${days} PARENT_SCOPE)
endfunction()

# Fails, naming the changelog file, unless the date YYYY-MM-DD of its
# section version is a day of the Gregorian calendar: a month from 1 to 12,
# and a day within that month, 29 February only in a leap year.
function(sag_check_release_date changelog version date)
    string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${date}")
    if(matched)
        math(EXPR year "${CMAKE_MATCH_1}")
        math(EXPR month "${CMAKE_MATCH_2}")
        math(EXPR day "${CMAKE_MATCH_3}")
        set(month_days 31 28 31 30 31 30 31 31 30 31 30 31)
        math(EXPR by4 "${year} % 4")
        math(EXPR by100 "${year} % 100")
        math(EXPR by400 "${year} % 400")
        if(month GREATER_EQUAL 1 AND month LESS_EQUAL 12)
            math(EXPR index "${month} - 1")
            list(GET month_days ${index} last_day)
            if(month EQUAL 2 AND by4 EQUAL 0 AND (NOT by100 EQUAL 0 OR by400 EQUAL 0))
                set(last_day 29)
            endif()
            if(day GREATER_EQUAL 1 AND day LESS_EQUAL last_day)
                return()
            endif()
        endif()
    endif()
    message(FATAL_ERROR "${changelog}: the date of section ${version}, ${date}, is not a date "
                        "(YYYY-MM-DD, a month from 01 to 12 and a day of that month)")
endfunction()

# Sets version and date (YYYY-MM-DD) to those of the newest section of the
# changelog file, and fails when it has none or its date is not a date.
function(sag_newest_release changelog version date)
    file(STRINGS ${changelog} heads REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
    if(NOT heads)
        message(FATAL_ERROR "${changelog}: no section \"## VERSION (YYYY-MM-DD)\"")
    endif()
    list(GET heads 0 newest)
    string(REGEX MATCH "^## ([^ ]+) \\(([0-9-]+)\\)$" matched "${newest}")
    sag_check_release_date(${changelog} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    set(${version} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${date} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# The release this source tree makes: sets SAG_RELEASE_VERSION,
# SAG_RELEASE_DATE (YYYY-MM-DD) and SAG_RELEASE_EPOCH (that date's midnight,
# UTC, in seconds) from the newest section of changelog, which must be
# PROJECT_VERSION, so that the version has one source, project(). Configure
# runs again whenever the changelog changes, so that the date is never stale.
macro(sag_release_from_changelog changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    sag_newest_release(${changelog} SAG_RELEASE_VERSION SAG_RELEASE_DATE)
    if(NOT SAG_RELEASE_VERSION STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md: the newest section is ${SAG_RELEASE_VERSION}, "
                            "but the project is ${PROJECT_VERSION}")
    endif()
    string(REPLACE "-" ";" sag_release_ymd ${SAG_RELEASE_DATE})
    sag_days_since_epoch(${sag_release_ymd} sag_release_days)
    math(EXPR SAG_RELEASE_EPOCH "${sag_release_days} * 86400")
endmacro()
