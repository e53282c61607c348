/*
 * Follows a dialog it does not own by filtering the application's events for the dialog's object
 * name. A show event announces the dialog, applies the off-screen choice and starts the polling;
 * inspect then reads the label, and warningOf turns its text into a kind, which is raised when it
 * differs from the last one. A hide event stops the polling and resets the choice, so each opening
 * starts on the screen.
 */
#include "WarningDialogWatch.h"

#include "Change.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {
const char* const DialogName = "WarnDlg_ExtendedDlg";
const char* const LabelName = "WarnDlg_LabelWarn";
const char* const CheckBoxName = "WarnDlg_CheckBox";
const char* const OkButtonName = "WarnDlg_ButtonOk";
const char* const PluginContext = "NetInfoUIExPlugin";
// An open dialog gets a later warning's text without being shown again.
const int PollMilliseconds = 250;

// Null when the dialog is gone or has no child of that name and type; the callers check for it.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    return dialog ? dialog->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
} // namespace

WarningDialogWatch::WarningDialogWatch(QObject* parent)
    : QObject(parent)
{
    m_poll.setInterval(PollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &WarningDialogWatch::inspect);
    // Needs the QApplication to exist already. The filter sees events of all the application's
    // objects, which is why eventFilter tests the type first.
    qApp->installEventFilter(this);
}

WarningDialogWatch::~WarningDialogWatch()
{
    qApp->removeEventFilter(this);
}

// Compares against the translations of the current language, so a text left over from another
// language comes out as Unknown.
LimitWarning WarningDialogWatch::warningOf(const QString& text)
{
    static const struct {
        const char* key;
        LimitWarning::Kind kind;
    } keys[] = {{"IDS_BOX_WARNBEFORE", LimitWarning::DataNear},
                {"IDS_BOX_WARNAFTER", LimitWarning::DataReached},
                {"IDS_BOX_TIMEWARNBEFORE", LimitWarning::TimeNear},
                {"IDS_BOX_TIMEWARNAFTER", LimitWarning::TimeReached}};
    LimitWarning warning;
    warning.text = text.section(QLatin1Char('\n'), 0, 0);
    warning.figures = text.section(QLatin1Char('\n'), 1);
    const QString context = QString::fromLatin1(PluginContext);
    for (const auto& entry : keys) {
        if (warning.text == Change::tr(QString::fromLatin1(entry.key), context))
            warning.kind = entry.kind;
    }
    // An extra threshold: its text with the percentage in the place of %1.
    const QStringList around = Change::tr(QStringLiteral("IDS_BOX_WARNPERCENT"), context).split(QStringLiteral("%1"));
    // Two parts mean that %1 occurs exactly once. With the pattern "Used %1 of it" and the text
    // "Used 80 of it", the middle is "80" and percent becomes 80.
    if (warning.kind == LimitWarning::Unknown && around.size() == 2 && warning.text.startsWith(around.at(0))
        && warning.text.endsWith(around.at(1))) {
        bool number = false;
        const int percent =
            warning.text.mid(around.at(0).size(), warning.text.size() - around.at(0).size() - around.at(1).size())
                .toInt(&number);
        if (number && percent > 0) {
            warning.kind = LimitWarning::DataNear;
            warning.percent = percent;
        }
    }
    return warning;
}

bool WarningDialogWatch::isOpen() const
{
    return m_pDialog && m_pDialog->isVisible();
}

void WarningDialogWatch::keepOffScreen(bool off)
{
    if (m_bOffScreen == off)
        return;
    m_bOffScreen = off;
    if (!m_pDialog)
        return;
    m_pDialog->setAttribute(Qt::WA_DontShowOnScreen, off);
    // The attribute takes effect only when a window is shown, hence the hide and show.
    // m_bReshowing makes eventFilter ignore both, which would otherwise reset m_last and raise the
    // warning again.
    if (!off && m_pDialog->isVisible()) {
        // Shown again to reach the screen; it is the same warning.
        m_bReshowing = true;
        m_pDialog->hide();
        m_pDialog->show();
        m_bReshowing = false;
    }
}

bool WarningDialogWatch::disconnectThroughDialog()
{
    auto* tick = child<QCheckBox>(m_pDialog, CheckBoxName);
    auto* ok = child<QPushButton>(m_pDialog, OkButtonName);
    if (!isOpen() || !tick || !ok || !tick->isEnabled())
        return false;
    // A click toggles, so a box already ticked is left alone. The tick must come before OK, which
    // acts on it.
    if (!tick->isChecked())
        tick->click();
    ok->click();
    return true;
}

bool WarningDialogWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()
        || watched->objectName() != QLatin1String(DialogName))
        return false;
    auto* dialog = static_cast<QWidget*>(watched);
    if (!dialog->isWindow() || m_bReshowing)
        return false;

    if (type == QEvent::Show) {
        m_pDialog = dialog;
        // Forgotten on each opening, so that the same warning in a dialog opened again is raised
        // again.
        m_last = LimitWarning();
        // m_pDialog is set by now, and a slot may call keepOffScreen; the next line applies the
        // choice before the window reaches the screen.
        emit aboutToShow();
        dialog->setAttribute(Qt::WA_DontShowOnScreen, m_bOffScreen);
        // The plug-in sets the text right after it showed the dialog.
        QMetaObject::invokeMethod(this, &WarningDialogWatch::inspect, Qt::QueuedConnection);
        m_poll.start();
    } else {
        m_poll.stop();
        m_bOffScreen = false;
        dialog->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return false;
}

void WarningDialogWatch::inspect()
{
    auto* label = child<QLabel>(m_pDialog, LabelName);
    if (!isOpen() || !label)
        return;
    const LimitWarning warning = warningOf(label->text());
    // An unrecognised text leaves m_last as it was, so a passing blank label does not make the
    // same warning count as new.
    if (warning.kind == LimitWarning::Unknown || warning.isSameAs(m_last))
        return;
    m_last = warning;
    emit warningRaised(warning);
}
