# rv_ddk: the NDIS headers of the flavour, for the driver and for whatever stands in for NDIS.

add_library(rv_ddk INTERFACE)

# On Linux the stand-in brings the headers.
if(NOT WIN32)
    return()
endif()

find_path(RV_DDK_DIR ndis.h PATHS /usr/${RV_TRIPLET}/include/ddk NO_DEFAULT_PATH REQUIRED)

# The toolchain's ndis.h needs three repairs: it defines an enum that ntddndis.h has defined already, it declares a
# WAN function with a comma missing, and it leaves out the calling convention of work item routines.
file(READ "${RV_DDK_DIR}/ndis.h" header)
string(REGEX REPLACE "typedef enum _NDIS_REQUEST_TYPE {[^}]*}[^;]*;" "" header "${header}")
string(REGEX REPLACE "NDISAPI[^;]*NdisMWanIndicateReceiveComplete\\([^;]*;" "" header "${header}")
string(REPLACE "(*NDIS_PROC)" "(NTAPI *NDIS_PROC)" header "${header}")
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/ddk/ndis.h" CONTENT "${header}")

target_include_directories(rv_ddk SYSTEM INTERFACE "${CMAKE_CURRENT_BINARY_DIR}/ddk" "${RV_DDK_DIR}")
target_compile_definitions(rv_ddk INTERFACE
    NDIS_MINIPORT_DRIVER NDIS51_MINIPORT NDIS51 NDIS_WDM=1
    __INTRINSIC_DEFINED_InterlockedBitTestAndSet __INTRINSIC_DEFINED_InterlockedBitTestAndReset)
