// Checks a compiled translation (.qm) before a QTranslator reads it. The
// translator trusts the offsets and lengths in the file, so a damaged file
// can make it read past its end on the first lookup; this check walks every
// table and every message the way a lookup would and accepts only a file in
// which no lookup can leave its data.
#ifndef QMFILECHECK_H
#define QMFILECHECK_H

#include <QByteArray>
#include <QString>

class QmFileCheck
{
public:
    // True for a file every lookup of which stays inside it; otherwise false
    // and what is wrong. A file that depends on other translations is
    // refused too: those would be loaded unchecked.
    static bool isSound(const QByteArray& data, QString* problem);
};

#endif // QMFILECHECK_H
