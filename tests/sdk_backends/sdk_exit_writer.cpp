// Helper of tst_backendselection: runs the simulated modem on a scenario for
// two seconds and ends with a normal process exit, without calling
// VornControl::shutdown(). Arguments: the history file and the scenario.
#include "control/VornSdkControl.h"
#include "vorn_sdk.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s HISTORY SCENARIO\n", argv[0]);
        return 2;
    }
    VornControl::BackendOptions options;
    options.kind = "sim";
    options.databasePath = argv[1];
    options.scenarioPath = argv[2];
    std::string error;
    if (!VornControl::selectBackend(options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    // Two connected seconds, well before the first batch is due.
    for (int i = 0; i < 500; ++i) {
        unsigned char record[VORN_STATISTICS_RECORD_SIZE] = {};
        if (VORN_Statistics_GetReport(VORN_REPORT_CURRENT, record, VORN_CONNECT_TYPE_DIALUP) == 0
            && VornControl::readReport(record).connectTime >= 2)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 4;
}
