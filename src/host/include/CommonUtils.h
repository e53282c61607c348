#ifndef COMMONUTILS_H
#define COMMONUTILS_H

#include "HostCoreGlobal.h"
#include "TagUnits.h"

#include <QMessageBox>
#include <QString>

class QAbstractButton;
class QDialog;
class QWidget;

class HOSTCORE_EXPORT CommonUtils
{
public:
    // Installation root without a trailing separator.
    static QString GetPluginLibraryPath();

    // "bytes" in the largest unit of the table that it reaches, with the
    // unit's translated label: "0 B", "1.50 KB", "2.34 GB". Whole numbers in
    // the table's first unit, two decimals in every larger one.
    static QString SpeedFluxToString(const QVector<TagUnits>& units, quint64 bytes, const QString& context);
    // The translated label of the table's first unit.
    static QString SpeedUnitToString(const QVector<TagUnits>& units, const QString& context);

    // A modal message box. The buttons are resource keys ("" when absent);
    // the result is QMessageBox::Ok for the first button, QMessageBox::Cancel
    // for the second and QMessageBox::Ignore for the third. Closing the box
    // without a button counts as the last button shown.
    static int ShowMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                           const QString& button1, const QString& button2, const QString& button3,
                           bool modal, Qt::WindowFlags windowFlags, QDialog** dialogOut,
                           const QString& extra, bool translateButtons);

    // Stores a value in the host's own settings.
    static void SetSettings(const QString& group, const QString& key, const QString& value);
    static bool IsPluginAvailable(const QString& pluginId);
    static void MoveCentre(QWidget* dialog);
    static void AbstractButtonElidedText(QAbstractButton* button, const QString& text, Qt::TextElideMode mode);
};

#endif // COMMONUTILS_H
