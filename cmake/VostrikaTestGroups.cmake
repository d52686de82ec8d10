# Run after a test program is linked (cmake -P): lists its tests and writes a CTest file
# that runs them in groups of up to GROUP_SIZE tests of one suite per process, so the
# start-up of a large sanitizer program is paid once per group rather than once per test.
# Inputs: TEST_EXECUTABLE, WORKING_DIR, CTEST_FILE, GROUP_SIZE, TIMEOUT.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            ${TEST_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${WORKING_DIR}
    TIMEOUT 120
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

set(script "")
set(suite "")
set(group "")
set(count 0)
macro(flush_group)
    if(count GREATER 0)
        # The name is the filter itself, so `ctest -R <Suite.Test>` finds the group.
        string(APPEND script "add_test([==[${group}]==] [==[${TEST_EXECUTABLE}]==] "
            "[==[--gtest_filter=${group}]==] --gtest_also_run_disabled_tests)\n"
            "set_tests_properties([==[${group}]==] PROPERTIES TIMEOUT ${TIMEOUT} "
            "WORKING_DIRECTORY [==[${WORKING_DIR}]==])\n")
        if(count EQUAL 1)
            # A test alone is reported as skipped when it skips itself.
            string(APPEND script "set_tests_properties([==[${group}]==] PROPERTIES "
                "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        endif()
    endif()
    set(group "")
    set(count 0)
endmacro()

string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
    # Value and type comments of parameterised tests.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*\\.)$")
        flush_group()
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
        if(count EQUAL GROUP_SIZE)
            flush_group()
        endif()
        if(count GREATER 0)
            string(APPEND group ":")
        endif()
        string(APPEND group "${suite}${CMAKE_MATCH_1}")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
flush_group()
file(WRITE "${CTEST_FILE}" "${script}")
