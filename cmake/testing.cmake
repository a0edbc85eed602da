# GoogleTest for every flavour, and the ways to declare a test. A test's GROUP is the NAME of `./test NAME`.

enable_testing()

if(WIN32)
    set(googletest /usr/src/googletest)
    add_library(rv_gtest STATIC EXCLUDE_FROM_ALL
        ${googletest}/googletest/src/gtest-all.cc
        ${googletest}/googlemock/src/gmock-all.cc
        ${googletest}/googlemock/src/gmock_main.cc)
    target_include_directories(rv_gtest SYSTEM
        PUBLIC ${googletest}/googletest/include ${googletest}/googlemock/include
        PRIVATE ${googletest}/googletest ${googletest}/googlemock)
    target_compile_options(rv_gtest PRIVATE -O0)
else()
    find_package(GTest CONFIG REQUIRED)
    add_library(rv_gtest INTERFACE)
    target_link_libraries(rv_gtest INTERFACE GTest::gmock_main)
endif()

# rv_add_test(NAME GROUP group COMMAND word...)
# The command finds the build in $RV_BUILD, and a folder for a lab machine of its own in $RV_LAB.
function(rv_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "GROUP" "COMMAND")
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS ${arg_GROUP} TIMEOUT 600
        ENVIRONMENT "RV_BUILD=${RV_BUILD_DIR};RV_LAB=${RV_BUILD_DIR}/test-labs/${name}")
endfunction()

# rv_add_lab_test(NAME GROUP group {TARGET program | SCRIPT file} [OPTIONS lab-option...] [ARGS argument...])
# Runs a Windows program, or a script of the current folder, on a new lab machine; scripts/lab explains the options.
function(rv_add_lab_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "GROUP;TARGET;SCRIPT" "OPTIONS;ARGS")
    if(arg_SCRIPT)
        set(program "${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT}")
    else()
        set(program $<TARGET_FILE:${arg_TARGET}>)
    endif()
    rv_add_test(${name} GROUP ${arg_GROUP}
        COMMAND "${PROJECT_SOURCE_DIR}/scripts/lab" --throwaway ${arg_OPTIONS} "${program}" ${arg_ARGS})
endfunction()
