# Compiler settings and output folders of the five build flavours (see CMakePresets.json).

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The flavours' build trees lie side by side, and their results beside them.
cmake_path(GET CMAKE_BINARY_DIR PARENT_PATH RV_BUILD_DIR)
set(RV_DIST_DIR "${RV_BUILD_DIR}/dist/${RV_FLAVOUR}")
set(RV_LAB_BIN_DIR "${RV_BUILD_DIR}/lab-bin/${RV_FLAVOUR}")

if(WIN32)
    add_compile_options(-O2)
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${RV_LAB_BIN_DIR}")
elseif(RV_FLAVOUR STREQUAL "asan")
    add_compile_options(-O1 -gline-tables-only -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
elseif(RV_FLAVOUR STREQUAL "tsan")
    add_compile_options(-O1 -gline-tables-only -fsanitize=thread)
    add_link_options(-fsanitize=thread)
elseif(RV_FLAVOUR STREQUAL "native")
    add_compile_options(-O2 -g)
    set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${RV_BUILD_DIR}/bin")
else()
    message(FATAL_ERROR "Configure with one of the presets: cmake --list-presets")
endif()

# Makes a target one of the shipped binaries.
function(rv_deliverable target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${RV_DIST_DIR}")
    target_link_options(${target} PRIVATE -s)
endfunction()
