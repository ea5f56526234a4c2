// The exit codes of qolmar-cli, the same for every command.
#pragma once

namespace qolmar {

constexpr int kExitSuccess = 0;
constexpr int kExitProgramFailure = 1;  // a failure of the program itself, not of its input
constexpr int kExitUsage = 2;           // a usage error, or an input or output that failed
constexpr int kExitFailed = 2;

}  // namespace qolmar
