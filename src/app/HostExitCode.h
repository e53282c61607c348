// The exit codes of netinfo-host.
#ifndef HOSTEXITCODE_H
#define HOSTEXITCODE_H

// Exit codes of the host application.
enum HostExitCode {
    ExitOk = 0,
    ExitUsage = 1,
    ExitPlugin = 2,
    ExitData = 3,
    ExitLimitReached = 3, // --report: the current period has reached a limit
    ExitDevice = 4,
    ExitScreenshot = 5,
    ExitNoDisplay = 6,
    ExitInstance = 7
};

#endif // HOSTEXITCODE_H
