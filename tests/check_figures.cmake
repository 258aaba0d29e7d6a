# Runs docs/figures.sh on the programs of BUILD_DIR into OUT_DIR and checks
# that both figures are written, that gnuplot said nothing, that each curve
# holds one point per element (and one more in its legend) under a legend
# naming its arguments, and that both are the committed figures byte for
# byte: a change to the programs' output or to the script must come with
# the figures redrawn.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT_DIR})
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

foreach(figure flatsag hangsag)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${figure}.svg
                            ${SOURCE_DIR}/docs/${figure}.svg
        RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "docs/${figure}.svg is not what docs/figures.sh draws now "
                            "(${OUT_DIR}/${figure}.svg). First find why: if the program's "
                            "output changed, is that change meant, and do its tests say so? "
                            "Redraw it with bash docs/figures.sh only once the new output is "
                            "known to be right, or the figure would carry a fault.")
    endif()
endforeach()
