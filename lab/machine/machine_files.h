#pragma once

namespace lab {

/// scripts/lab links C:\lab to the machine's folder.
inline constexpr char hardwareFile[] = R"(C:\lab\hardware.txt)";
inline constexpr char flashFolder[] = R"(C:\lab\flash)";
inline constexpr char logFile[] = R"(C:\lab\machine.log)";

} // namespace lab
