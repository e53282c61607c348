// Reads and writes the fields of a statistics record that the SDK fills.
#ifndef VORN_RECORDFIELDS_H
#define VORN_RECORDFIELDS_H

#include "control/VornSdkControl.h"
#include "vorn_record.h"

namespace vorn {

// Copies six figures between a Report and the raw bytes of a statistics record. Writer and reader
// mirror each other, so an offset or width changed in one must change in the other. The signed
// connectTime is stored as an unsigned 64-bit value and cast back: -1 is written as the largest
// 64-bit number and read as -1. Neither function checks its pointer, which must reach a record
// that holds these fields.
inline void writeRecordFields(const VornControl::Report& report, unsigned char* record)
{
    VornRecord::writeU64(record, VORN_RECORD_DOWN_DATA, report.downData);
    VornRecord::writeU64(record, VORN_RECORD_UP_DATA, report.upData);
    VornRecord::writeU32(record, VORN_RECORD_DOWN_SPEED, report.downSpeed);
    VornRecord::writeU32(record, VORN_RECORD_UP_SPEED, report.upSpeed);
    VornRecord::writeU64(record, VORN_RECORD_CONNECT_TIME, static_cast<std::uint64_t>(report.connectTime));
    VornRecord::writeU32(record, VORN_RECORD_LAST_RESET, report.lastResetTime);
}

inline VornControl::Report readRecordFields(const unsigned char* record)
{
    VornControl::Report report;
    report.downData = VornRecord::readU64(record, VORN_RECORD_DOWN_DATA);
    report.upData = VornRecord::readU64(record, VORN_RECORD_UP_DATA);
    report.downSpeed = VornRecord::readU32(record, VORN_RECORD_DOWN_SPEED);
    report.upSpeed = VornRecord::readU32(record, VORN_RECORD_UP_SPEED);
    report.connectTime = static_cast<std::int64_t>(VornRecord::readU64(record, VORN_RECORD_CONNECT_TIME));
    report.lastResetTime = VornRecord::readU32(record, VORN_RECORD_LAST_RESET);
    return report;
}

} // namespace vorn

#endif // VORN_RECORDFIELDS_H
