// The one export of ndis.sys that only Windows' own headers call, from their inline NdisQueryPacket. A file that
// includes ndis.h cannot define it, because that use has made it an import.
#include <ntddk.h>

extern "C" ULONG NTAPI NDIS_BUFFER_TO_SPAN_PAGES(MDL* buffer)
{
    return buffer->ByteCount == 0 ? 1 : BYTES_TO_PAGES(buffer->ByteOffset + buffer->ByteCount);
}
