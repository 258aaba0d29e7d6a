# Fails unless the web page PAGE is at most 128 KiB. The page is meant to be
# mailed to a ship over a thin link, where every kilobyte waits: carrying
# the module gzipped brought it to about half of what it was, and this keeps
# it there, with room for what the page still has to learn.
cmake_minimum_required(VERSION 3.25)
set(limit 131072)
if(NOT EXISTS ${PAGE})
    message(FATAL_ERROR "there is no page ${PAGE}")
endif()
file(SIZE ${PAGE} size)
math(EXPR kib_tenths "${size} * 10 / 1024")
string(REGEX REPLACE "([0-9])$" ".\\1" kib "${kib_tenths}")
if(size GREATER limit)
    message(FATAL_ERROR "${PAGE} is ${size} bytes (${kib} KiB), over the limit of ${limit} bytes")
endif()
message(STATUS "${PAGE}: ${size} bytes (${kib} KiB), within the limit of ${limit} bytes")
