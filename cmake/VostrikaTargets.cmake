# One static library per folder under src/, one test program per folder under tests/.

function(vostrika_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
        -Wno-error=deprecated-declarations)
endfunction()

# The common Qt and standard headers, precompiled once per kind of target (VOSTRIKA_PCH):
# the first target of a kind compiles the header, the others of that kind reuse it. A kind
# is one set of Qt modules, so every target of it is compiled with the same macros the
# header reads (gcc refuses a header built under other values, an error with -Werror).
function(vostrika_pch target header kind)
    if(NOT VOSTRIKA_PCH)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY VOSTRIKA_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/${header})
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            # Without the headers' times in it, a header from the compiler cache also serves
            # another checkout.
            target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
        endif()
        set_property(GLOBAL PROPERTY VOSTRIKA_PCH_OWNER_${kind} ${target})
    endif()
endfunction()

# Unity build (VOSTRIKA_UNITY): the sources of a target are compiled in groups of up to
# VOSTRIKA_UNITY_SIZE, so the headers and the inline code they share are compiled once per
# group. unity_groups.py groups only sources whose file-scope names cannot meet (a name of one
# used by the other), so a group compiles to the same program as its sources alone; the others
# are compiled on their own. The groups are made when CMake runs: a name added later that
# meets one of its group shows as a redefinition until CMake runs again.
function(vostrika_unity target)
    if(NOT VOSTRIKA_UNITY)
        return()
    endif()
    get_target_property(srcs ${target} SOURCES)
    set(cpps "")
    foreach(src ${srcs})
        if(src MATCHES "\\.cpp$")
            cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
            list(APPEND cpps ${src})
        endif()
    endforeach()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_groups.cmake)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py
                ${VOSTRIKA_UNITY_SIZE} ${out} ${VOSTRIKA_UNITY_NAMESPACES} -- ${cpps}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Grouping the sources of ${target} for the unity build failed")
    endif()
    include(${out})
    foreach(group ${VOSTRIKA_UNITY_GROUPS})
        set_source_files_properties(${${group}} PROPERTIES UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# vostrika_library(<name> [DEPS <targets...>])
# Takes every .cpp/.h below the current folder, except those of a subfolder that is a
# library of its own (has its own CMakeLists.txt).
function(vostrika_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(list_file ${nested})
        get_filename_component(nested_dir ${list_file} DIRECTORY)
        foreach(src ${srcs})
            string(FIND "${src}" "${nested_dir}/" at)
            if(at EQUAL 0)
                list(REMOVE_ITEM srcs ${src})
            endif()
        endforeach()
    endforeach()
    add_library(${name} STATIC ${srcs})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    vostrika_warnings(${name})
    vostrika_pch_kind(kind ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES VOSTRIKA_PCH_KIND ${kind})
    vostrika_coverage(${name} ${kind})
    vostrika_pch(${name} vostrika_pch.h ${kind})
    vostrika_unity(${name})
endfunction()

# In a sanitizer build that also builds the fuzz targets, the logic kind (every library a
# fuzz target links, and the programs sharing its precompiled header) is compiled with
# libFuzzer's coverage; the other kinds are not, which spares most of the build the extra
# instrumentation. The fuzz targets' logic files of window folders get it in fuzz/.
function(vostrika_coverage target kind)
    if(VOSTRIKA_FUZZ_IN_TESTS AND kind STREQUAL "logic")
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# vostrika_pch_kind(<out> <targets linked...>)
# A target is of the widget kind when it or a library below it links the widgets.
function(vostrika_pch_kind out)
    set(kind logic)
    foreach(dep ${ARGN})
        if(dep STREQUAL "Qt6::Widgets")
            set(kind widgets)
        elseif(TARGET ${dep} AND NOT dep MATCHES "::")
            get_target_property(dep_kind ${dep} VOSTRIKA_PCH_KIND)
            if(dep_kind STREQUAL "widgets")
                set(kind widgets)
            endif()
        endif()
    endforeach()
    set(${out} ${kind} PARENT_SCOPE)
endfunction()

# A program of the libraries (benchmark, fuzz target, tool) takes its kind's header.
function(vostrika_program_pch target)
    vostrika_pch_kind(kind ${ARGN})
    vostrika_coverage(${target} ${kind})
    vostrika_pch(${target} vostrika_pch.h ${kind})
endfunction()

# The owner of the test programs' precompiled header. Qt gives every test program macros
# naming its own folders, and a header built under one program's values is refused by the
# others; built without them (clang accepts macros the header never saw), one header serves
# every test program. Called once, before the first vostrika_test.
function(vostrika_test_pch)
    if(NOT VOSTRIKA_PCH)
        return()
    endif()
    set(src ${CMAKE_CURRENT_BINARY_DIR}/test_pch.cpp)
    file(WRITE ${src} "// Only the precompiled header of the test programs.\n")
    add_library(test_pch OBJECT ${src})
    target_link_libraries(test_pch PRIVATE Qt6::Widgets Qt6::Svg GTest::gtest)
    target_include_directories(test_pch PRIVATE
        $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(test_pch PRIVATE QT_TESTLIB_LIB)
    vostrika_pch(test_pch vostrika_test_pch.h tests)
endfunction()

# vostrika_test(<folder> [DEPS <targets...>])
# Every test_*.cpp of the folder goes into one program test_<folder>.
function(vostrika_test folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT srcs)
        return()
    endif()
    set(exe test_${folder})
    add_executable(${exe} ${srcs})
    set_target_properties(${exe} PROPERTIES AUTOMOC ON)
    target_link_libraries(${exe} PRIVATE test_support ${ARG_DEPS})
    vostrika_warnings(${exe})
    vostrika_pch(${exe} vostrika_test_pch.h tests)
    vostrika_unity(${exe})
    # Tests run without the position-independent start-up of a large sanitizer program:
    # its millions of relocations cost more than most tests.
    target_link_options(${exe} PRIVATE -no-pie)
    # The test programs find the shipped data and the fixtures themselves (test_main.cpp).
    # Tests of one suite run in groups of VOSTRIKA_TEST_GROUP per process.
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_groups.cmake)
    add_custom_command(TARGET ${exe} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${exe}>
                -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${ctest_file}
                -D GROUP_SIZE=${VOSTRIKA_TEST_GROUP} -D TIMEOUT=600
                -P ${PROJECT_SOURCE_DIR}/cmake/VostrikaTestGroups.cmake
        BYPRODUCTS ${ctest_file}
        VERBATIM)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS [==[${ctest_file}]==])\n"
        "    include([==[${ctest_file}]==])\n"
        "else()\n"
        "    add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
