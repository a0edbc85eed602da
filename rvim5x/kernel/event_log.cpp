#include "rvim5x/kernel/event_log.h"

#include "rvim5x/kernel/bytes.h"

namespace {

constexpr char16_t productName[] = u"Tarvik Zorv";

DRIVER_OBJECT* logHandle;

void write(LogEvent event, const char16_t* insertion, Bytes data = {})
{
    const char16_t* insertions[] = {insertion};
    NdisWriteEventLogEntry(logHandle, static_cast<NDIS_STATUS>(event), 0, std::size(insertions), insertions,
                           data.size(), data.data());
}

} // namespace

void rvLogInit(DRIVER_OBJECT* driver)
{
    logHandle = driver;
}

void rvLog(LogEvent event)
{
    write(event, productName);
}

void rvLogAbout(LogEvent event, const OwnedText& adapterName)
{
    write(event, adapterName.text().data());
}

void rvLogJoinFailedOnProperty(NDIS_OID failedOid, NDIS_STATUS status)
{
    struct {
        NDIS_OID oid;
        NDIS_STATUS status;
    } data = {failedOid, status};
    write(LogEvent::JoinFailedOnProperty, productName, bytesOf(data));
}

void rvLogForAdapter(LogEvent event, NDIS_HANDLE miniport)
{
    NdisWriteErrorLogEntry(miniport, static_cast<ULONG>(event), 0);
}
