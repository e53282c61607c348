/*
 * Gives static helpers that find the installation root, format byte counts, ask the user, store
 * settings and fit widgets. The root and the settings file are looked up afresh on each call:
 * first the value in the shared HostCoreState, then an environment variable, then a default, so a
 * changed override counts from the next call. ShowMessage logs to that same state and takes queued
 * answers from it before it would open a box.
 */
#include "CommonUtils.h"
#include "Change.h"
#include "HostCoreState.h"
#include "PluginInterfaces.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <dlfcn.h>

namespace {

const char* const HostContext = "HostCore";

// Root of the tree this library was loaded from: <root>/lib/libcore.so.1.
QString treeOfThisLibrary()
{
    Dl_info info;
    // dladdr maps an address to the library file that holds it, so a function of this library
    // serves as the probe.
    if (dladdr(reinterpret_cast<void*>(&treeOfThisLibrary), &info) == 0 || !info.dli_fname)
        return QString();
    const QDir libDir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    // cleanPath folds the "..": /opt/app/lib/.. becomes /opt/app.
    return QDir::cleanPath(libDir.absoluteFilePath(QStringLiteral("..")));
}

QString unitLabel(const TagUnits& unit, const QString& context)
{
    // An entry without a resource key uses its name as the key.
    return Change::tr(unit.langResID.isEmpty() ? unit.name : unit.langResID, context);
}

QString settingsFilePath()
{
    // Both SetSettings and settingsValue take their path from here, so they work on the same file.
    const QString& configured = hostCoreState().settingsFile;
    if (!configured.isEmpty())
        return configured;
    const QString fromEnvironment = qEnvironmentVariable("NETINFO_HOST_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/netinfo-host/host.ini");
}

} // namespace

QString CommonUtils::GetPluginLibraryPath()
{
    QString root = hostCoreState().pluginLibraryPath;
    if (root.isEmpty())
        root = qEnvironmentVariable("NETINFO_ROOT");
    if (root.isEmpty())
        root = treeOfThisLibrary();
    // "/opt/app//" becomes "/opt/app", while a lone "/" stays as it is.
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString CommonUtils::SpeedFluxToString(const QVector<TagUnits>& units, quint64 bytes, const QString& context)
{
    // The largest unit that the number reaches; below every unit, the smallest.
    int chosen = -1;
    int smallest = -1;
    for (int i = 0; i < units.size(); ++i) {
        const qint32 value = units.at(i).value;
        // A zero would later be a divisor, and a negative value would turn huge in the unsigned
        // comparison below.
        if (value <= 0)
            continue;
        if (smallest < 0 || value < units.at(smallest).value)
            smallest = i;
        // The table needs no order, and of equal values the first wins. With units 1, 1024 and
        // 1048576, 1536 bytes reach the first two, so 1024 is chosen and the result starts with
        // "1.50".
        if (quint64(value) <= bytes && (chosen < 0 || value > units.at(chosen).value))
            chosen = i;
    }
    if (chosen < 0)
        chosen = smallest;
    // Still negative only when the table has no positive value; the bare number then goes out
    // without a label.
    if (chosen < 0)
        return QString::number(bytes);

    const TagUnits& unit = units.at(chosen);
    // The unit is chosen before rounding, so 1048575 bytes in the table above give "1024.00" of
    // the 1024 unit.
    const QString number = unit.value == 1
        ? QString::number(bytes)
        : QString::number(double(bytes) / double(unit.value), 'f', 2);
    return number + QLatin1Char(' ') + unitLabel(unit, context);
}

QString CommonUtils::SpeedUnitToString(const QVector<TagUnits>& units, const QString& context)
{
    // first() must not be called on an empty vector.
    if (units.isEmpty())
        return QString();
    return unitLabel(units.first(), context);
}

int CommonUtils::ShowMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                             const QString& button1, const QString& button2, const QString& button3,
                             bool modal, Qt::WindowFlags windowFlags, QDialog** dialogOut,
                             const QString& extra, bool translateButtons)
{
    Q_UNUSED(extra);
    // The box lives on this function's stack, so the caller gets null and no pointer that would
    // dangle.
    if (dialogOut)
        *dialogOut = nullptr;

    HostCoreState& state = hostCoreState();
    HostCoreControl::MessageRecord record;
    record.icon = icon;
    record.title = title;
    record.text = text;
    record.windowFlags = windowFlags;
    const QString keys[3] = {button1, button2, button3};
    const QMessageBox::StandardButton answers[3] = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Ignore};
    // The record is made before the queue is looked at, so scripted and shown messages are both
    // logged, with untranslated keys.
    for (const QString& key : keys) {
        if (!key.isEmpty())
            record.buttons.append(key);
    }
    state.messages.append(record);

    // A queued answer is returned as it is, without a check that a matching button was asked for.
    if (!state.messageAnswers.isEmpty())
        return state.messageAnswers.takeFirst();

    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent, windowFlags | Qt::Dialog);
    box.setModal(modal);
    QList<QPair<QAbstractButton*, int>> buttons;
    // The answer follows the key's position, not the number of buttons: with an empty button1,
    // button2 still yields Cancel.
    for (int i = 0; i < 3; ++i) {
        if (keys[i].isEmpty())
            continue;
        const QString label = translateButtons ? Change::tr(keys[i], QString::fromLatin1(HostContext)) : keys[i];
        QPushButton* button = box.addButton(label, i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        buttons.append(qMakePair(static_cast<QAbstractButton*>(button), int(answers[i])));
    }
    // With no keys at all the box gets a standard OK button, so the list is not empty when last()
    // is called below.
    if (buttons.isEmpty())
        buttons.append(qMakePair(static_cast<QAbstractButton*>(box.addButton(QMessageBox::Ok)), int(QMessageBox::Ok)));
    box.setEscapeButton(buttons.last().first);
    box.exec();

    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& entry : buttons) {
        if (entry.first == clicked)
            return entry.second;
    }
    return buttons.last().second;
}

void CommonUtils::SetSettings(const QString& group, const QString& key, const QString& value)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
    // Writes the file out before the observer runs, so an observer that reads the value back finds
    // it stored.
    settings.sync();

    // A copy: the observer may replace itself while it runs.
    const HostCoreControl::SettingsObserver observer = hostCoreState().settingsObserver;
    // Calling an empty std::function would throw.
    if (observer)
        observer(group, key, value);
}

bool CommonUtils::IsPluginAvailable(const QString& pluginId)
{
    IPluginContainer* container = Startup::GetPluginContainer();
    return container && container->HasPlugin(pluginId);
}

void CommonUtils::MoveCentre(QWidget* dialog)
{
    if (!dialog)
        return;
    QScreen* screen = dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar and borders, and move() places the frame's corner, so the
    // whole window is centred within the area left free by panels.
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

void CommonUtils::AbstractButtonElidedText(QAbstractButton* button, const QString& text, Qt::TextElideMode mode)
{
    if (!button)
        return;
    // Leave room for the button's frame and padding.
    const int room = qMax(0, button->width() - 12);
    const QString elided = button->fontMetrics().elidedText(text, mode, room);
    button->setText(elided);
    // The full text moves to the tooltip only when it was shortened; otherwise an older tooltip is
    // cleared. The fit holds for the current width, so a resized button needs another call.
    button->setToolTip(elided == text ? QString() : text);
}

QString HostCoreControl::settingsValue(const QString& group, const QString& key)
{
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    // "group/key" names the same entry that beginGroup and setValue write; a missing one gives an
    // empty string.
    return settings.value(group + QLatin1Char('/') + key).toString();
}
