/* The device SDK's statistics and device-service calls. Every call returns 0
 * on success. */
#ifndef VORN_SDK_H
#define VORN_SDK_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(VORNSDK_LIBRARY)
#define VORN_API __attribute__((visibility("default")))
#else
#define VORN_API
#endif

/* The connection the statistics belong to. A device may report other values
 * than these two, and callers hand them back unchanged; in C++ the type is
 * given an int base so that every such value is a valid one. */
#ifdef __cplusplus
#define VORN_ENUM_BASE : int
#else
#define VORN_ENUM_BASE
#endif
typedef enum _VORN_EN_CONNECT_TYPE VORN_ENUM_BASE {
    VORN_CONNECT_TYPE_DIALUP = 0,
    VORN_CONNECT_TYPE_WLAN = 1
} _VORN_EN_CONNECT_TYPE;
#undef VORN_ENUM_BASE

/* Report types of VORN_Statistics_GetReport. */
enum {
    VORN_REPORT_CURRENT = 0,    /* live figures of the current connection */
    VORN_REPORT_DAY = 1,
    VORN_REPORT_LAST_RESET = 2, /* carries the time of the last reset */
    VORN_REPORT_WEEK = 3,
    VORN_REPORT_MONTH = 4,
    VORN_REPORT_YEAR = 5
};

/* Event code of a statistics event; its record is a VORN_STATISTICS_EVENT. */
#define VORN_EVENT_STATISTICS 8000

/* Called on a thread of the SDK's own. */
typedef bool (*VORN_STATISTICS_CALLBACK)(int eventCode, void* eventRecord);

VORN_API int VORN_Statistics_RegisterStatisticsCallbackEvent(VORN_STATISTICS_CALLBACK callback);
/* Returns only when no call of the callback is running any more and none will
 * start; called from inside the callback, it does not wait for that call. */
VORN_API int VORN_Statistics_UnRegisterStatisticsCallbackEvent(VORN_STATISTICS_CALLBACK callback);
/* Fills a record of VORN_STATISTICS_RECORD_SIZE bytes. */
VORN_API int VORN_Statistics_GetReport(int reportType, void* record, int connectType);
/* Fills a record with the volumes since a point in time (seconds since
 * 1970-01-01 00:00 UTC). */
VORN_API int VORN_Statistics_GetSpecHistroryData(void* record, unsigned long long sinceUtc);
VORN_API int VORN_Statistics_Reset(int connectType);
/* Writes the customisation name as a NUL-terminated ASCII string into a
 * buffer of VORN_CUSTOMIZE_NAME_SIZE bytes. */
VORN_API int VORN_DevSrv_GetCustomizeName(char* buffer);

#define VORN_CUSTOMIZE_NAME_SIZE 129

#ifdef __cplusplus
}
#endif

#include "vorn_record.h"

#endif /* VORN_SDK_H */
