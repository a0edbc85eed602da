#pragma once

/// Sends a line to the debugger, cut to 2,047 characters. "%s" takes a wide text, "%hs" a narrow one.
void tkvt_trace(const wchar_t* format, ...);
