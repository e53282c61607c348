// Every text of the view, the limit panel, the warning and the settings page
// fits, in each shipped language at the desktop's usual text sizes: no
// button, label, check box, combo box or field is cut or elided, no tree row
// is cut, no group title runs through a control, no control spills out of
// the widget that holds it.
#include "SpokenLanguage.h"
#include "LcProgressBar.h"
#include "NetInfoClock.h"
#include "NetInfoSettingUIPlugin.h"
#include "ViewFixture.h"
#include "WarnPrompt.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ViewFixture;

namespace {

// The single character U+2026, which Qt puts in when it elides a text. Three separate dots are not
// taken for it.
const QChar Ellipsis(0x2026);

// Many widgets have no object name; the class name then still tells the reader of a fault which
// kind of widget it is.
QString nameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// What is wrong with the texts of the visible widgets below `root`.
class TextFit
{
public:
    // Walks all descendants of the root, at any depth, but not the root itself. Hidden widgets are
    // skipped, so the root must be on screen before the call, or nothing is checked and the list
    // stays empty. Faults add up over calls, so use a new object for each check, as verifyFits()
    // does.
    QStringList check(QWidget* root)
    {
        const auto widgets = root->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            // The parts of a compound control are the control's business.
            if (!widget->isVisible() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Runs for every visible widget, before the check for its kind, so one widget can be
            // reported both for its place and for its text.
            checkInside(widget, root);
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                checkButton(button);
            else if (auto* label = qobject_cast<QLabel*>(widget))
                checkLabel(label);
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                checkCombo(combo);
            else if (auto* field = qobject_cast<QLineEdit*>(widget))
                checkField(field);
            else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget))
                checkSpinBox(spinBox);
            else if (auto* bar = qobject_cast<LcProgressBar*>(widget))
                checkBar(bar);
            else if (auto* tree = qobject_cast<QTreeWidget*>(widget))
                checkTree(tree);
            if (auto* group = qobject_cast<QGroupBox*>(widget))
                checkGroup(group);
        }
        return m_faults;
    }

private:
    // Faults are collected instead of ending the test at the first one, so a single run lists
    // everything that does not fit.
    void fault(const QWidget* widget, const QString& what)
    {
        m_faults << nameOf(widget) + QStringLiteral(": ") + what;
    }

    static QString size(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

    // A control cut off by the widget it sits in is cut for the user too.
    void checkInside(QWidget* widget, QWidget* root)
    {
        // The root's own place is not judged, and a window's geometry is in screen coordinates,
        // which cannot be compared with its parent's rectangle.
        if (widget == root || !widget->parentWidget() || widget->isWindow())
            return;
        // Limited to the controls that carry text; plain containers may reach beyond their parent
        // without a fault of their own.
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLabel*>(widget)
            && !qobject_cast<QComboBox*>(widget) && !qobject_cast<QLineEdit*>(widget)
            && !qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<LcProgressBar*>(widget))
            return;
        // geometry() is in the parent's coordinates, as rect() is. In a parent 200 px wide, a
        // button at x 150 with a width of 60 ends at 209, past the last pixel 199, and is
        // reported.
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            fault(widget, QStringLiteral("%1 at (%2,%3) spills out of its parent %4 (%5)")
                              .arg(size(widget->size()))
                              .arg(widget->x())
                              .arg(widget->y())
                              .arg(nameOf(widget->parentWidget()), size(widget->parentWidget()->size())));
    }

    void checkButton(QAbstractButton* button)
    {
        // Catches a text that was shortened before it was set. It would pass the size check below,
        // since the shortened text fits.
        if (button->text().contains(Ellipsis))
            fault(button, QStringLiteral("\"%1\" is elided").arg(button->text()));
        QSize needed;
        QSize room = button->size();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // The label within the button's frame; the style's wish for a
            // wider button is looks, not room.
            QStyleOptionButton option;
            // Filled by hand because the button's own initStyleOption() is protected in Qt 5.
            // initFrom() brings the rectangle, font metrics, direction and state that the style
            // needs to work out the contents area.
            option.initFrom(push);
            option.text = push->text();
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).size();
            const QFontMetrics metrics(push->font());
            // Measures the text as one line. An ampersand marking a shortcut is counted as a
            // character, so the need comes out slightly too large, not too small.
            needed = QSize(metrics.horizontalAdvance(push->text()), metrics.height());
        } else {
            // Indicator, spacing and the whole text, as the style lays them out.
            needed = button->sizeHint();
        }
        if (needed.width() > room.width() || needed.height() > room.height())
            fault(button, QStringLiteral("\"%1\" needs %2, has %3").arg(button->text(), size(needed), size(room)));
    }

    void checkLabel(QLabel* label)
    {
        // A label without text, such as one showing a picture, has nothing to cut.
        if (label->text().isEmpty())
            return;
        if (label->text().contains(Ellipsis))
            fault(label, QStringLiteral("\"%1\" is elided").arg(label->text()));
        // Used in the message alone. The comparison takes the label's full size, because the size
        // hints already include its frame and margins.
        const QRect room = label->contentsRect();
        QSize needed;
        // A wrapped label can trade width for height, so its height is asked for at the width it
        // has now, and the minimum hint guards against a single word wider than the label. If the
        // text takes 45 px in height at the present width and the label has 30, it is reported.
        if (label->wordWrap())
            needed = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
        else
            needed = label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            fault(label, QStringLiteral("\"%1\" needs %2, has %3 (contents %4)")
                             .arg(label->text(), size(needed), size(label->size()), size(room.size())));
    }

    void checkCombo(QComboBox* combo)
    {
        // Set up by hand like the button's option. Whether the combo box is editable and has a
        // frame changes the edit field's rectangle, so both are passed on.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        // Every entry is measured, not just the current one, since the user may pick any of them.
        // An empty combo box goes through the height check alone.
        for (int i = 0; i < combo->count(); ++i) {
            const int width = metrics.horizontalAdvance(combo->itemText(i));
            if (width > field.width())
                fault(combo, QStringLiteral("\"%1\" needs %2 px, its field has %3")
                                 .arg(combo->itemText(i))
                                 .arg(width)
                                 .arg(field.width()));
        }
        if (metrics.height() > field.height())
            fault(combo, QStringLiteral("text %1 px high, its field %2").arg(metrics.height()).arg(field.height()));
    }

    // A field shows as many digits as it takes, in full.
    void checkField(QLineEdit* field)
    {
        const QFontMetrics metrics(field->font());
        // 32767 is QLineEdit's default length limit, so a field that still has it was given no
        // limit and is measured with six digits. A limit of 5 gives "99999".
        const int digits = field->maxLength() < 32767 ? field->maxLength() : 6;
        QStyleOptionFrame option;
        option.initFrom(field);
        // A frameless field must pass 0 here, or the style would add room for a border that is not
        // drawn.
        option.lineWidth =
            field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QMargins margins = field->textMargins();
        // QLineEdit's own allowance of 2 px on each side of its text.
        const QSize text(metrics.horizontalAdvance(QString(digits, QLatin1Char('9'))) + 4 + margins.left()
                             + margins.right(),
                         metrics.height() + margins.top() + margins.bottom());
        // The style adds the frame to the text size. With five digits of 8 px and no text margins,
        // it is given a width of 5 * 8 + 4 = 44 and returns that plus its own borders.
        const QSize needed =
            field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field);
        if (needed.width() > field->width() || needed.height() > field->height())
            fault(field,
                  QStringLiteral("%1 digits need %2, has %3").arg(digits).arg(size(needed), size(field->size())));
    }

    // The date editor shows its whole date.
    void checkSpinBox(QAbstractSpinBox* spinBox)
    {
        // The hint takes in the buttons and the frame beside the text, so it is compared with the
        // whole widget.
        const QSize needed = spinBox->sizeHint();
        if (needed.width() > spinBox->width() || needed.height() > spinBox->height())
            fault(spinBox, QStringLiteral("\"%1\" needs %2, has %3")
                               .arg(spinBox->text(), size(needed), size(spinBox->size())));
    }

    void checkBar(LcProgressBar* bar)
    {
        const QFontMetrics metrics(bar->font());
        // The border takes a pixel on each side.
        if (metrics.horizontalAdvance(bar->barText()) > bar->width() - 2 || metrics.height() > bar->height() - 2)
            fault(bar, QStringLiteral("\"%1\" is wider or higher than the bar (%2)")
                           .arg(bar->barText(), size(bar->size())));
    }

    // A row number counts within its parent, so the index is built from the top-level item down:
    // the recursion first finds the parent's index, then the child's below it.
    static QModelIndex indexOf(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        QTreeWidgetItem* parent = item->parent();
        if (!parent)
            return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
        return tree->model()->index(parent->indexOfChild(item), 0, indexOf(tree, parent));
    }

    // Each row on screen within the column, its indentation included.
    void checkTree(QTreeWidget* tree)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            // The iterator also visits hidden rows, which cannot look cut.
            if (!isShown(*it))
                continue;
            const QModelIndex index = indexOf(tree, *it);
            // The row's rectangle starts after its indentation, while sizeHintForIndex() knows
            // nothing of it, so the two are added. In a left-to-right tree, an indentation of 20
            // and a hint of 130 need 150 px; a column of 140 is reported.
            const int indent = tree->visualRect(index).left() - tree->columnViewportPosition(0);
            const int needed = indent + tree->sizeHintForIndex(index).width();
            if (needed > tree->columnWidth(0))
                fault(tree, QStringLiteral("row \"%1\" needs %2 px, the column has %3")
                                .arg((*it)->text(0))
                                .arg(needed)
                                .arg(tree->columnWidth(0)));
        }
    }

    void checkGroup(QGroupBox* group)
    {
        if (group->title().isEmpty())
            return;
        // The option repeats what the group box would hand to the style. Both the frame and the
        // label are named as parts, since the style places the title in relation to them.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The style may return a title rectangle cut down to the box, so the text is measured
        // separately and compared with it.
        const int titleWidth = QFontMetrics(group->font()).horizontalAdvance(group->title());
        if (titleWidth > title.width() || !group->rect().contains(title))
            fault(group, QStringLiteral("title \"%1\" does not fit in %2").arg(group->title(), size(group->size())));
        // Direct children only: their geometry is in the group's coordinates, like the title's
        // rectangle. Deeper widgets are placed relative to some other parent.
        for (QWidget* child : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->geometry().intersects(title))
                fault(group, QStringLiteral("title \"%1\" runs through %2").arg(group->title(), nameOf(child)));
        }
    }

    QStringList m_faults;
};

} // namespace

// Each data row gets a new View from init(). A test calls speak() before it creates any widget, so
// that texts, direction and font are settled when sizes are worked out. cleanup() drops the view
// before the language it was built in.
class TestTextFit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<View> m_view;
    std::unique_ptr<SpokenLanguage> m_language;
    // The application font from before the first test, which cleanup() puts back after each row.
    QFont m_font;

    // The language and the text size of a row, as the host sets them.
    void speak()
    {
        QFETCH(QString, language);
        QFETCH(int, points);
        // The language before goes first, so that the locale it puts back stays under this one.
        m_language.reset();
        m_language.reset(new SpokenLanguage(language));
        QVERIFY(m_language->isLoaded());
        // Set for every row, left-to-right included, because cleanup() does not reset it and an
        // Arabic row would otherwise mirror the rows after it.
        QApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    }

    // The view with every function on and its figures as wide as they come.
    void buildView()
    {
        // Just after the day's last reset, with the day's use already large:
        // at that pace the lines under the bars add when the limits run out.
        NetInfoClock::setFixedDateTime(QDateTime(QDate(2024, 12, 29), QTime(0, 5)));
        // The limits are given many digits so that the texts built from them come out wide.
        Settings settings = dailyDataLimit(999999, 80);
        settings.insert("chkTimeVolume", "true");
        settings.insert("SizeTimeVolume", "99999");
        QVERIFY(m_view->build(viewFunctions() + limitFunctions(), settings));
        m_view->service()->Notify(529, 1, 0);
        m_view->show();
        VornControl::Report reset;
        // Six minutes and two seconds before the fixed clock. Both times are local, so the gap
        // does not depend on the machine's time zone.
        reset.lastResetTime = quint32(QDateTime(QDate(2024, 12, 28), QTime(23, 58, 58)).toSecsSinceEpoch());
        VornControl::setReport(VORN_REPORT_LAST_RESET, 0, reset);
        // 1000 KB are 0.9766 MB, shown as .98. The sum stays below 1024 MB, so the figure is not
        // turned into a shorter one in GB.
        const quint64 wide = Q_UINT64_C(999) * 1024 * 1024 + 1000 * 1024; // "999.98 MB"
        // Each speed is 1023 KB/s, one short of the step to MB/s. The time is 359999 seconds,
        // which is 99:59:59.
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live(1023 * 1024, 1023 * 1024, wide, wide, 99 * 3600 + 3599));
        for (int report : {VORN_REPORT_MONTH, VORN_REPORT_YEAR})
            VornControl::setReport(report, 0, volumes(wide, wide));
        // 88888 hours and 59 minutes, in seconds. This replaces nothing set above: the loop covers
        // month and year, and the day alone gets a time.
        VornControl::setReport(VORN_REPORT_DAY, 0, volumes(wide, wide, 88888 * 3600 + 3540));
        View::fire();
        // Lets pending layout and resize events run, so that the sizes checked later are the final
        // ones.
        QApplication::processEvents();
    }

    // Takes a null root as a failure. The faults are joined one to a line, starting on a new line,
    // so the test log shows them as a list.
    static void verifyFits(QWidget* root)
    {
        QVERIFY(root);
        const QStringList faults = TextFit().check(root);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        // Must be read before speak() replaces the application font for the first time.
        m_font = QApplication::font();
    }

    // Runs before every data row, so no figures or settings carry over from one language to the
    // next.
    void init() { m_view.reset(new View); }

    void cleanup()
    {
        m_view.reset(); // and with it the fixed clock
        m_language.reset();
        QApplication::setFont(m_font);
    }

    void viewTextsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("points");
        // Three languages at two sizes make six rows, named like "de, 10 pt". The two other tests
        // reuse them through their own _data functions.
        for (const char* language : {"en", "de", "ar"}) {
            for (int points : {9, 10})
                QTest::addRow("%s, %d pt", language, points) << QString::fromLatin1(language) << points;
        }
    }

    void viewTextsFit()
    {
        // The language comes first, as the view takes its texts while it is being built.
        speak();
        buildView();
        verifyFits(m_view->mainWidget());
    }

    void warningTextsFit_data() { viewTextsFit_data(); }

    void warningTextsFit()
    {
        speak();
        QWidget parent;
        WarnPrompt prompt;
        for (const char* key : {"IDS_BOX_WARNBEFORE", "IDS_BOX_WARNAFTER", "IDS_BOX_TIMEWARNBEFORE",
                                "IDS_BOX_TIMEWARNAFTER"}) {
            // One prompt shows all four texts in turn, so each must fit in a dialog that has shown
            // another before. The call has to return with the dialog still open, since the next
            // lines measure it.
            prompt.ShowWarnDlg(&parent, WarnPrompt::tr(QLatin1String(key)), true);
            QVERIFY(warnDialog() && warnDialog()->isVisible());
            verifyFits(warnDialog());
        }
    }

    void settingsPageTextsFit_data() { viewTextsFit_data(); }

    void settingsPageTextsFit()
    {
        speak();
        buildView();
        // The host's page area: at least 480 x 400, more when the page asks.
        QWidget area;
        area.resize(480, 400);
        QRect rect(QPoint(0, 0), area.size());
        m_view->service()->ShowSettingDialog(&area, rect);
        QWidget* page = NetInfoSettingUIPlugin::GetInstance()->m_pWidgetNetInfoSetting;
        QVERIFY(page);
        // expandedTo() takes the larger value for width and height separately: a page asking for
        // 520 x 380 gets an area of 520 x 400.
        area.resize(area.size().expandedTo(page->sizeHint()));
        page->setGeometry(area.rect());
        // Shown before the check, because invisible widgets are skipped and a hidden page would
        // pass without being looked at.
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        verifyFits(page);
        // Leaves the page through Cancel while the area it was shown in still exists; the area
        // goes at the end of this function.
        m_view->service()->OnClickSettingCancelButton();
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
