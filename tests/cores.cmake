# Run by ctest as it reads the tests (the root folder's TEST_INCLUDE_FILES):
# writes the file of resources that CTEST_RESOURCE_SPEC_FILE names, one
# resource "cores" with a slot for each core this ctest may run on now (nproc
# counts those its CPU affinity allows), and never fewer than a heavy test
# takes. Each test takes its cores from there (tests/CMakeLists.txt), so
# that however many jobs ctest is given, it never starts more at once than
# the machine holds.
set(cores 0)
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT cores MATCHES "^[0-9]+$")
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
if(cores LESS 2)
    set(cores 2)
endif()
file(WRITE "${CTEST_RESOURCE_SPEC_FILE}"
    "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"cores\": [{\"id\": \"0\", \"slots\": ${cores}}]}]}\n")
