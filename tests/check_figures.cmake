# Runs docs/figures.sh on the programs of BUILD_DIR into OUT_DIR and checks
# that both figures are written, that gnuplot said nothing, that each curve
# holds one point per element (and one more in its legend) under a legend
# naming its arguments, and that both are the committed figures in
# FIGURES_DIR (by default SOURCE_DIR/docs) byte for byte: a change to the
# programs' output or to the script must come with the figures redrawn,
# by the docs command of CONTRIBUTING.md (its block id=docs), which a
# failure names.
#
# With -DPLANTED=ON, it checks that it finds a stale figure planted in a
# copy of the figures, in OUT_DIR, and that docs/figures.sh draws the
# figure anew over it.
#
#   cmake -DBASH=... -DSOURCE_DIR=... -DBUILD_DIR=... -DOUT_DIR=... [-DFIGURES_DIR=...]
#         [-DPLANTED=ON] -P check_figures.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT_DIR})
if(PLANTED)
    set(planted ${OUT_DIR}/planted)
    file(MAKE_DIRECTORY ${planted})
    file(READ ${SOURCE_DIR}/docs/hangsag.svg svg)
    string(REPLACE "<title>" "<title>planted " stale "${svg}")
    if(stale STREQUAL svg)
        message(FATAL_ERROR "docs/hangsag.svg holds no title to plant a stale one in")
    endif()
    file(WRITE ${planted}/hangsag.svg "${stale}")
    file(COPY ${SOURCE_DIR}/docs/flatsag.svg DESTINATION ${planted})
    execute_process(COMMAND ${CMAKE_COMMAND} -DBASH=${BASH} -DSOURCE_DIR=${SOURCE_DIR}
            -DBUILD_DIR=${BUILD_DIR} -DOUT_DIR=${OUT_DIR}/drawn -DFIGURES_DIR=${planted}
            -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    # CMake wraps a message's lines.
    string(REGEX REPLACE "[ \n]+" " " out "${out}")
    string(FIND "${out}" "planted/hangsag.svg is not what docs/figures.sh draws now" named)
    string(FIND "${out}" "--target docs (CONTRIBUTING.md, the block id=docs)" command)
    if(result EQUAL 0 OR named EQUAL -1 OR command EQUAL -1)
        message(FATAL_ERROR "a stale hangsag.svg, planted in ${planted}, is not found and named "
                            "with the docs command (status ${result}):\n${out}")
    endif()
    message(STATUS "a stale hangsag.svg, planted in ${planted}, is found")
    # Drawn over, in place, as the docs target draws them, it is written
    # again.
    execute_process(COMMAND ${BASH} ${SOURCE_DIR}/docs/figures.sh ${BUILD_DIR} ${planted}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${planted}/hangsag.svg ${OUT_DIR}/drawn/hangsag.svg
        RESULT_VARIABLE differ)
    if(NOT result EQUAL 0 OR NOT differ EQUAL 0)
        message(FATAL_ERROR "docs/figures.sh, drawing over a stale hangsag.svg in ${planted}, "
                            "left it stale (status ${result}):\n${out}")
    endif()
    return()
endif()
if(NOT FIGURES_DIR)
    set(FIGURES_DIR ${SOURCE_DIR}/docs)
endif()
execute_process(COMMAND ${BASH} ${SOURCE_DIR}/docs/figures.sh ${BUILD_DIR} ${OUT_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "docs/figures.sh (status ${result}):\n${out}${err}")
endif()

# figure|curve|elements|legend
set(curves
    "flatsag|1|27|flatsag 27 0. 213. 7.89125 34.5 15."
    "flatsag|2|27|flatsag 27 0. 213. 7.89125 0 15."
    "hangsag|1|21|hangsag 21 100. 5.62475 5.0 10."
    "hangsag|2|21|hangsag 21 100. 5.62475 0 10.")
foreach(curve IN LISTS curves)
    string(REPLACE "|" ";" curve "${curve}")
    list(GET curve 0 figure)
    list(GET curve 1 plot)
    list(GET curve 2 elements)
    list(GET curve 3 legend)
    if(NOT EXISTS ${OUT_DIR}/${figure}.svg)
        message(FATAL_ERROR "${figure}.svg was not written")
    endif()
    file(READ ${OUT_DIR}/${figure}.svg svg)
    # The curve's group runs from its own start to the next one's.
    math(EXPR next "${plot} + 1")
    string(FIND "${svg}" "<g id=\"gnuplot_plot_${plot}\"" start)
    string(FIND "${svg}" "<g id=\"gnuplot_plot_${next}\"" end)
    if(start EQUAL -1 OR end EQUAL -1)
        message(FATAL_ERROR "${figure}.svg has no curve ${plot}")
    endif()
    math(EXPR length "${end} - ${start}")
    string(SUBSTRING "${svg}" ${start} ${length} group)
    string(REGEX MATCHALL "<use " points "${group}")
    list(LENGTH points count)
    math(EXPR expected "${elements} + 1")
    if(NOT count EQUAL expected)
        message(FATAL_ERROR "${figure}.svg curve ${plot}: ${count} points, expected ${expected}")
    endif()
    string(FIND "${group}" "<title>${legend}" titled)
    if(titled EQUAL -1)
        message(FATAL_ERROR "${figure}.svg curve ${plot} is not titled \"${legend}\"")
    endif()
endforeach()

# The command that redraws them, from the guide.
execute_process(COMMAND awk -v id=docs -v language=sh -f ${SOURCE_DIR}/tests/doc_blocks.awk
                        ${SOURCE_DIR}/CONTRIBUTING.md
    OUTPUT_VARIABLE command OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR command STREQUAL "")
    message(FATAL_ERROR "CONTRIBUTING.md has no shell block id=docs, the command that redraws the figures")
endif()
string(REPLACE "\n" "; " command "${command}")
foreach(figure flatsag hangsag)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${figure}.svg
                            ${FIGURES_DIR}/${figure}.svg
        RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${FIGURES_DIR}/${figure}.svg)
        if(shown MATCHES "^\\.\\./")
            set(shown ${FIGURES_DIR}/${figure}.svg)
        endif()
        message(FATAL_ERROR "${shown} is not what docs/figures.sh draws now "
                            "(${OUT_DIR}/${figure}.svg). First find why: if the program's "
                            "output changed, is that change meant, and do its tests say so? "
                            "Redraw it only once the new output is known to be right, or the "
                            "figure would carry a fault: from the top of the tree, ${command} "
                            "(CONTRIBUTING.md, the block id=docs).")
    endif()
endforeach()
