#include "QmFileCheck.h"

#include <cstring>

namespace {

const unsigned char kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                  0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

// The blocks of the file and the tags of a message, as the translator reads them.
enum Block : unsigned char {
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7
};
enum MessageTag : unsigned char {
    TagEnd = 1,
    TagTranslation = 3,
    TagObsolete1 = 5,
    TagSourceText = 6,
    TagContext = 7,
    TagComment = 8
};

struct Span
{
    const unsigned char* data = nullptr;
    quint32 length = 0;
};

quint32 read32(const unsigned char* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 read16(const unsigned char* p)
{
    return quint16((p[0] << 8) | p[1]);
}

// A message from `offset` on: every length it holds stays inside the block.
// The translator stops at the end of the block, at the end tag, at a tag it
// does not know and at the length of a null translation.
bool isSoundMessage(const Span& messages, quint32 offset)
{
    quint32 at = offset;
    while (at < messages.length) {
        const unsigned char tag = messages.data[at++];
        switch (tag) {
        case TagEnd:
            return true;
        case TagObsolete1:
            if (messages.length - at < 4)
                return false;
            at += 4;
            break;
        case TagTranslation:
        case TagSourceText:
        case TagContext:
        case TagComment: {
            if (messages.length - at < 4)
                return false;
            const quint32 length = read32(messages.data + at);
            at += 4;
            if (tag == TagTranslation && length == 0xffffffffu)
                return true;
            if (length > messages.length - at)
                return false;
            at += length;
            break;
        }
        default:
            return true;
        }
    }
    return true;
}

// The context table: a hash table of 16-bit offsets into lists of
// length-prefixed names, each list ended by a zero length.
bool isSoundContextTable(const Span& contexts, QString* problem)
{
    if (contexts.length < 2) {
        *problem = QStringLiteral("the context table is cut short");
        return false;
    }
    const quint32 buckets = read16(contexts.data);
    if (buckets == 0 || 2 + 2 * buckets > contexts.length) {
        *problem = QStringLiteral("the context table's size is wrong");
        return false;
    }
    for (quint32 bucket = 0; bucket < buckets; ++bucket) {
        const quint32 offset = read16(contexts.data + 2 + 2 * bucket);
        if (offset == 0)
            continue;
        quint32 at = 2 + 2 * buckets + 2 * offset;
        for (;;) {
            if (at >= contexts.length) {
                *problem = QStringLiteral("a context list leaves the table");
                return false;
            }
            const quint32 length = contexts.data[at++];
            if (length == 0)
                break;
            if (length > contexts.length - at) {
                *problem = QStringLiteral("a context name leaves the table");
                return false;
            }
            at += length;
        }
    }
    return true;
}

} // namespace

bool QmFileCheck::isSound(const QByteArray& file, QString* problem)
{
    const auto* begin = reinterpret_cast<const unsigned char*>(file.constData());
    const quint32 size = quint32(file.size());
    if (size < sizeof kMagic || std::memcmp(begin, kMagic, sizeof kMagic) != 0) {
        *problem = QStringLiteral("it is not a compiled translation");
        return false;
    }
    Span contexts;
    Span hashes;
    Span messages;
    // The blocks, read as the translator reads them: a tag, a length, the bytes.
    quint32 at = sizeof kMagic;
    while (size - at > 5) {
        const unsigned char tag = begin[at];
        const quint32 length = read32(begin + at + 1);
        at += 5;
        if (tag == 0 || length == 0)
            break;
        if (length > size - at) {
            *problem = QStringLiteral("a block runs past the end of the file");
            return false;
        }
        const Span block{begin + at, length};
        if (tag == Contexts)
            contexts = block;
        else if (tag == Hashes)
            hashes = block;
        else if (tag == Messages)
            messages = block;
        else if (tag == Dependencies) {
            *problem = QStringLiteral("it depends on other translations");
            return false;
        }
        at += length;
    }
    if (contexts.length > 0 && !isSoundContextTable(contexts, problem))
        return false;
    if (hashes.length % 8 != 0) {
        *problem = QStringLiteral("the message index is cut short");
        return false;
    }
    for (quint32 entry = 0; entry < hashes.length; entry += 8) {
        const quint32 offset = read32(hashes.data + entry + 4);
        if (offset >= messages.length || !isSoundMessage(messages, offset)) {
            *problem = QStringLiteral("message %1 of the index is damaged").arg(entry / 8);
            return false;
        }
    }
    return true;
}
