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

# Sets version and date (YYYY-MM-DD) to those of the newest section of the
# changelog file, and fails when it has none.
function(sag_newest_release changelog version date)
    file(STRINGS ${changelog} heads REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
    if(NOT heads)
        message(FATAL_ERROR "${changelog}: no section \"## VERSION (YYYY-MM-DD)\"")
    endif()
    list(GET heads 0 newest)
    string(REGEX MATCH "^## ([^ ]+) \\(([0-9-]+)\\)$" matched "${newest}")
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
