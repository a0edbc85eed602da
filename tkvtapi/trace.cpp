#include "tkvtapi/trace.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

void tkvt_trace(const wchar_t* format, ...)
{
    constexpr size_t maxTraceLength = 2047;
    wchar_t text[maxTraceLength + 1] = {};
    va_list arguments;
    va_start(arguments, format);
    _vsnwprintf(text, maxTraceLength, format, arguments);
    va_end(arguments);
    OutputDebugStringW(text);
}
