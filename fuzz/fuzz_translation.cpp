// The host's check of a compiled translation, and reading every text of a
// translation it lets through: a damaged file is refused or read safely.
#include "QmFileCheck.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTranslator>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;

    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    QString problem;
    if (!QmFileCheck::isSound(file, &problem))
        return 0;
    QTranslator translator;
    if (!translator.load(reinterpret_cast<const uchar*>(file.constData()), file.size()))
        return 0;
    // Keys of each context the host translates, and some that are in no file.
    for (const char* context : {"NetInfoHost", "NetInfoUIExPlugin", "HostCore", ""}) {
        for (const char* key : {"IDS_HOST_WINDOW_TITLE", "IDS_TREE_UPLOAD", "IDS_OK", "IDS_UNIT_KB", "", "x"})
            translator.translate(context, key);
    }
    return 0;
}
