#ifndef TAGUNITS_H
#define TAGUNITS_H

#include <QString>
#include <QVector>

// One entry of a unit table. For volumes and speeds `value` is the number of
// bytes in one unit; `langResID` is the resource key of the unit's label.
struct TagUnits
{
    QString name;
    qint32 value = 0;
    quint64 type = 0;
    QString langResID;
};

typedef QVector<TagUnits> TagUnitsTable;

#endif // TAGUNITS_H
