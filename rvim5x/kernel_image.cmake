# Makes rvzorv a kernel image: no C runtime, no floating point or vector registers, small stack frames.

if(RV_FLAVOUR STREQUAL "x64")
    set(entry DriverEntry)
    # The headers define this with an SSE instruction.
    target_compile_definitions(rvzorv PRIVATE __INTRINSIC_DEFINED___faststorefence)
else()
    set(entry _DriverEntry@8)
    # The import library decorates this function as if it were stdcall, which a variadic one cannot be.
    set(import __imp__NdisWriteErrorLogEntry)
    target_link_options(rvzorv PRIVATE "LINKER:--undefined=${import}@0" "LINKER:--defsym=${import}=\"${import}@0\"")
endif()

add_custom_command(OUTPUT events.rc MSG00001.bin
    COMMAND ${RV_TRIPLET}-windmc "${CMAKE_CURRENT_SOURCE_DIR}/events.mc"
    DEPENDS events.mc VERBATIM)
target_sources(rvzorv PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/events.rc")

set(CMAKE_CXX_STANDARD_LIBRARIES "")
set_target_properties(rvzorv PROPERTIES PREFIX "" SUFFIX ".sys" LIBRARY_OUTPUT_DIRECTORY "${RV_DIST_DIR}")
target_compile_options(rvzorv PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:-mgeneral-regs-only;-Wframe-larger-than=1024>")
target_link_options(rvzorv PRIVATE -nostdlib
    -Wl,--subsystem,native,--entry,${entry},--exclude-all-symbols,--dynamicbase,--nxcompat)
target_link_libraries(rvzorv PRIVATE ndis ntoskrnl hal)
rv_deliverable(rvzorv)
