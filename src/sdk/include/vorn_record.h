/* Byte layout of the SDK's statistics record and statistics event. Both are
 * little-endian and some 64-bit fields are not 8-byte aligned, so they are
 * read and written byte by byte. */
#ifndef VORN_RECORD_H
#define VORN_RECORD_H

#define VORN_STATISTICS_RECORD_SIZE 576

#define VORN_RECORD_DOWN_DATA 524      /* unsigned 64-bit, downloaded bytes */
#define VORN_RECORD_UP_DATA 532        /* unsigned 64-bit, uploaded bytes */
#define VORN_RECORD_DOWN_SPEED 540     /* unsigned 32-bit */
#define VORN_RECORD_UP_SPEED 544       /* unsigned 32-bit */
#define VORN_RECORD_CONNECT_TIME 556   /* 64-bit, seconds */
#define VORN_RECORD_LAST_RESET 568     /* unsigned 32-bit, seconds since 1970 UTC */

#define VORN_STATISTICS_EVENT_SIZE 8
#define VORN_EVENT_CONNECTED 0         /* 1 byte, 0 = not connected */
#define VORN_EVENT_CONNECT_TYPE 4      /* 32-bit _VORN_EN_CONNECT_TYPE */

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>

namespace VornRecord {

inline std::uint64_t readU64(const unsigned char* record, std::size_t offset)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | record[offset + std::size_t(i)];
    return value;
}

inline std::uint32_t readU32(const unsigned char* record, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | record[offset + std::size_t(i)];
    return value;
}

inline void writeU64(unsigned char* record, std::size_t offset, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i)
        record[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void writeU32(unsigned char* record, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace VornRecord
#endif

#endif /* VORN_RECORD_H */
