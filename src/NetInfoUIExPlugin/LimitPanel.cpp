/*
 * Builds the column of captions, bars, outlook lines, buttons and note once in the constructor,
 * then only updates the texts and figures in it. Each reading enters through showState(), which
 * calls showBar() for a bar it has news of; that sets the bar's fill and text, its screen-reader
 * description and, through showOutlook(), the line below and the tool tip. The two ShownOutlook
 * members keep the figures last written, so that repeated readings cost little and retranslate()
 * can word them again without a new reading. Button clicks leave as signals, and nothing here acts
 * on them.
 */
#include "LimitPanel.h"
#include "Change.h"
#include "CommonUtils.h"
#include "LcProgressBar.h"
#include "LineHolder.h"
#include "NetInfoLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <new>

namespace {

const char* const TranslationContext = "NetInfoUIExPlugin";
const char* const ResetKey = "IDS_BTN_RESET";
const char* const SetLimitKey = "IDC_BTN_SETLIMIT";
const char* const DataCaptionKey = "IDS_STA_TOTALVOLUME";
const char* const TimeCaptionKey = "IDC_STA_TIMEVOLUME";
// "%1 of %2": a bar's use and its limit, for a screen reader.
const char* const UsedOfLimitKey = "IDS_BAR_USED_OF_LIMIT";

// The width is also the one at which outlookLineHeight() measures its text.
const int BarWidth = 228;
const int BarHeight = 20;
const int ButtonWidth = 80;
const int ButtonSpacing = 5;
// Height without the outlook lines; the constructor adds one outlook height for each bar on offer.
const int PanelHeight = 200;
// The line under a bar wraps to at most this many lines.
const int OutlookLines = 2;

} // namespace

// Widgets are allocated without exceptions, so a failure leaves null members behind. That is why
// the later methods test their pointers before they use them.
LimitPanel::LimitPanel(const Options& options, const QVector<TagUnits>& fluxUnits, const Colours& colours,
                       QWidget* parent)
    : QWidget(parent)
    , m_texts(fluxUnits)
    , m_colours(colours)
{
    setObjectName(QStringLiteral("NetInfoUIPlugin_WidgetVolumeLimit"));
    setContentsMargins(0, 0, 0, 0);
    // Set before the layout is allocated, so that the panel has a fixed height even when the
    // constructor returns early.
    setFixedHeight(PanelHeight);
    m_pVolumeLimitLayout = new (std::nothrow) QVBoxLayout(this);
    if (!m_pVolumeLimitLayout) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }
    // The panel grows by the line under each bar it shows, and its spacing.
    const int outlookHeight = outlookLineHeight() + qMax(0, m_pVolumeLimitLayout->spacing());
    // With an outlook line of 34 pixels and a spacing of 6, for example, one bar gives 240 pixels
    // and two give 280. The qMax() above keeps a negative spacing, which a style may report, from
    // shrinking the panel.
    setFixedHeight(PanelHeight + (options.dataBar ? outlookHeight : 0) + (options.timeBar ? outlookHeight : 0));
    m_pVolumeLimitLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutVerticalBox"));
    m_pVolumeLimitLayout->setContentsMargins(0, 0, 0, 0);

    // Top to bottom: caption, bar, caption, bar, the two buttons, the note.
    buildBars(options);
    buildButtons();
    m_pNoteLabel = new (std::nothrow) QLabel(noteText(), this);
    if (m_pNoteLabel) {
        m_pNoteLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelApproxMsg"));
        m_pNoteLabel->setWordWrap(true);
        m_pVolumeLimitLayout->addWidget(m_pNoteLabel);
    }

    // Without a limit there is nothing to show; the view puts the note in
    // its tree instead.
    const bool anyLimit = options.dataBar || options.timeBar;
    if (m_pNoteLabel && (!options.note || !anyLimit))
        m_pNoteLabel->hide();
    // Hiding the panel explicitly keeps it hidden when its parent is shown later; Qt shows only
    // those children that were not hidden by a call.
    if (!anyLimit) {
        if (m_pResetButton)
            m_pResetButton->hide();
        if (m_pSetLimitButton)
            m_pSetLimitButton->hide();
        hide();
    }
}

// Q_OBJECT gives the class another tr() that takes a const char*. Callers wrap their keys in a
// QString to reach this one; a bare literal would go to Qt's own translator.
QString LimitPanel::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

// Measures a temporary label instead of a real line, so the answer depends on no text shown and
// can be had before a panel exists. It needs a running QApplication, as every widget does.
int LimitPanel::outlookLineHeight()
{
    // What a label of that many lines asks for in the current font.
    QLabel probe;
    probe.setWordWrap(true);
    QStringList lines;
    // The capital and the descender make each sample line use the font's height above and below
    // the baseline.
    for (int i = 0; i < OutlookLines; ++i)
        lines << QStringLiteral("Xg");
    probe.setText(lines.join(QLatin1Char('\n')));
    return probe.heightForWidth(BarWidth);
}

// Creates the widgets of both bars whatever the options say and hides the ones not on offer, so
// the order in the layout is the same in every configuration.
void LimitPanel::buildBars(const Options& options)
{
    m_pDataVolumeLabel = new (std::nothrow) QLabel(tr(QString::fromLatin1(DataCaptionKey)), this);
    m_pDataVolumeBar = new (std::nothrow) LcProgressBar(this);
    m_pTimeVolumeLabel = new (std::nothrow) QLabel(tr(QString::fromLatin1(TimeCaptionKey)), this);
    m_pTimeVolumeBar = new (std::nothrow) LcProgressBar(this);
    m_pDataOutlookLabel = new (std::nothrow) QLabel(this);
    m_pTimeOutlookLabel = new (std::nothrow) QLabel(this);
    // Tested together because the code below uses all six without further checks.
    if (!m_pDataVolumeLabel || !m_pDataVolumeBar || !m_pTimeVolumeLabel || !m_pTimeVolumeBar || !m_pDataOutlookLabel
        || !m_pTimeOutlookLabel) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pDataVolumeLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelDataVolume"));
    m_pDataVolumeBar->setObjectName(QStringLiteral("NetInfoUIPlugin_ProgressDatavolume"));
    m_pTimeVolumeLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelTimeVolume"));
    m_pTimeVolumeBar->setObjectName(QStringLiteral("NetInfoUIPlugin_ProgressVolume"));
    m_pDataOutlookLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelDataOutlook"));
    m_pTimeOutlookLabel->setObjectName(QStringLiteral("NetInfoUIPlugin_LabelTimeOutlook"));
    // Aligned to the top, a text of one line stays close to its bar instead of floating in the
    // room for two.
    for (QLabel* line : {m_pDataOutlookLabel, m_pTimeOutlookLabel}) {
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    }
    // The lines change every second: each in a holder of its own, so that a
    // new text does not lay out the window again.
    auto* dataOutlook = new (std::nothrow) LineHolder(m_pDataOutlookLabel, outlookLineHeight(), this);
    auto* timeOutlook = new (std::nothrow) LineHolder(m_pTimeOutlookLabel, outlookLineHeight(), this);
    if (!dataOutlook || !timeOutlook) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }
    // Must follow the creation of the captions, whose texts become the bars' names.
    nameBars();
    for (LcProgressBar* bar : {m_pDataVolumeBar, m_pTimeVolumeBar}) {
        bar->setFixedSize(BarWidth, BarHeight);
        bar->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);
    }
    // The holder is hidden rather than the label in it: a visible holder would keep its fixed
    // height in the layout even with nothing to show.
    if (!options.dataBar) {
        m_pDataVolumeLabel->hide();
        m_pDataVolumeBar->hide();
        dataOutlook->hide();
    }
    if (!options.timeBar) {
        m_pTimeVolumeLabel->hide();
        m_pTimeVolumeBar->hide();
        timeOutlook->hide();
    }

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    m_pVolumeLimitLayout->addWidget(m_pDataVolumeLabel, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(m_pDataVolumeBar, 0, topLeft);
    // Added without an alignment so that the holder gets the full width of the layout. Its size
    // hint is 0 pixels wide, and with a left alignment it would be given just that.
    m_pVolumeLimitLayout->addWidget(dataOutlook);
    m_pVolumeLimitLayout->addWidget(m_pTimeVolumeLabel, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(m_pTimeVolumeBar, 0, topLeft);
    m_pVolumeLimitLayout->addWidget(timeOutlook);
}

void LimitPanel::buildButtons()
{
    // The layout and both buttons are created only when the row exists, since a button with a null
    // parent would be a window of its own.
    m_pButtonRowWidget = new (std::nothrow) QWidget(this);
    m_pButtonRowLayout = m_pButtonRowWidget ? new (std::nothrow) QHBoxLayout(m_pButtonRowWidget) : nullptr;
    m_pResetButton = m_pButtonRowWidget ? new (std::nothrow) QPushButton(m_pButtonRowWidget) : nullptr;
    m_pSetLimitButton = m_pButtonRowWidget ? new (std::nothrow) QPushButton(m_pButtonRowWidget) : nullptr;
    if (!m_pButtonRowLayout || !m_pResetButton || !m_pSetLimitButton) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        return;
    }

    m_pButtonRowLayout->setObjectName(QStringLiteral("NetInfoUIPlugin_LayoutButtonBox"));
    m_pResetButton->setObjectName(QStringLiteral("NetInfoUIPlugin_ButtonResetCounter"));
    m_pSetLimitButton->setObjectName(QStringLiteral("NetInfoUIPlugin_ButtonSetLimit"));
    m_pButtonRowLayout->setContentsMargins(0, 0, 0, 0);
    m_pButtonRowLayout->setSpacing(ButtonSpacing);
    for (QPushButton* button : {m_pResetButton, m_pSetLimitButton}) {
        button->setFixedWidth(ButtonWidth);
        m_pButtonRowLayout->addWidget(button, 0);
    }
    // Signal to signal: a click is passed on as it comes, and the panel changes nothing until the
    // next reading arrives.
    connect(m_pResetButton, &QPushButton::clicked, this, &LimitPanel::resetRequested);
    connect(m_pSetLimitButton, &QPushButton::clicked, this, &LimitPanel::setLimitRequested);
    translateButtons();
    m_pVolumeLimitLayout->addWidget(m_pButtonRowWidget, 0, Qt::AlignLeft | Qt::AlignTop);
}

void LimitPanel::translateButtons()
{
    // The buttons are narrow: a long text is elided, and the whole text is
    // the tool tip.
    const QList<QPair<QPushButton*, const char*>> buttons = {{m_pResetButton, ResetKey},
                                                             {m_pSetLimitButton, SetLimitKey}};
    // Also runs from retranslate(), where a button may be null after a failed allocation. The text
    // is fetched by its key each time, because the button's own text may already be elided.
    for (const auto& entry : buttons) {
        if (!entry.first)
            continue;
        const QString text = tr(QString::fromLatin1(entry.second));
        CommonUtils::AbstractButtonElidedText(entry.first, text, Qt::ElideRight);
        entry.first->setToolTip(text);
    }
}

QString LimitPanel::noteText() const
{
    // QLabel detects the markup by itself and shows the note as rich text.
    return QStringLiteral("<font color='red'>") + tr(QStringLiteral("IDC_VOLUMENOTES")) + QStringLiteral("</font>");
}

void LimitPanel::nameBars()
{
    // A screen reader names each bar by its caption.
    if (m_pDataVolumeBar && m_pDataVolumeLabel)
        m_pDataVolumeBar->setAccessibleName(m_pDataVolumeLabel->text());
    if (m_pTimeVolumeBar && m_pTimeVolumeLabel)
        m_pTimeVolumeBar->setAccessibleName(m_pTimeVolumeLabel->text());
}

// The captions come before nameBars(), which copies them. The outlook lines need `always`, because
// their figures equal the stored ones and showOutlook() would otherwise return early. A bar not
// yet given a reading has nothing to word again.
void LimitPanel::retranslate()
{
    if (m_pDataVolumeLabel)
        m_pDataVolumeLabel->setText(tr(QString::fromLatin1(DataCaptionKey)));
    if (m_pTimeVolumeLabel)
        m_pTimeVolumeLabel->setText(tr(QString::fromLatin1(TimeCaptionKey)));
    nameBars();
    if (m_pNoteLabel)
        m_pNoteLabel->setText(noteText());
    translateButtons();
    // The figures as they were, in the new words.
    if (m_dataOutlook.known)
        showOutlook(m_pDataVolumeBar, m_pDataOutlookLabel, UsageTexts::Volume, m_dataOutlook, m_dataOutlook.outlook,
                    m_dataOutlook.span, true);
    if (m_timeOutlook.known)
        showOutlook(m_pTimeVolumeBar, m_pTimeOutlookLabel, UsageTexts::Time, m_timeOutlook, m_timeOutlook.outlook,
                    m_timeOutlook.span, true);
}

QColor LimitPanel::colour(UsageLimitState::Level level) const
{
    // Below leaves the switch and shares the final return with any value outside the enumeration.
    switch (level) {
    case UsageLimitState::WarnBeforeReached:
        return m_colours.warnBeforeReached;
    case UsageLimitState::LimitReached:
        return m_colours.limitReached;
    case UsageLimitState::Below:
        break;
    }
    return m_colours.below;
}

void LimitPanel::describe(LcProgressBar* bar, const QString& used, const QString& limit)
{
    // What a screen reader says of the bar: the use, and the limit when on.
    QString description = used;
    // An empty limit means that the limit is off, and the use stands alone. Otherwise "%1 of %2"
    // with "3 GB" and "5 GB" becomes "3 GB of 5 GB"; a translation may put the markers in the
    // other order.
    if (!limit.isEmpty()) {
        description = tr(QString::fromLatin1(UsedOfLimitKey));
        description.replace(QLatin1String("%1"), used).replace(QLatin1String("%2"), limit);
    }
    // Setting a description notifies assistive tools even when it is the same, so an unchanged one
    // is not set again.
    if (bar->accessibleDescription() != description)
        bar->setAccessibleDescription(description);
}

void LimitPanel::showOutlook(LcProgressBar* bar, QLabel* line, UsageTexts::Amount kind, ShownOutlook& shown,
                             const UsageLimitState::Outlook& outlook, const UsageLimitState::Span& span, bool always)
{
    if (!line || !bar)
        return;
    // A statistics event comes every second, mostly with the same figures.
    if (!always && shown.known && shown.outlook == outlook && shown.span == span)
        return;
    // `known` starts false, so the first reading is written even if its figures equal the default
    // ones. In a call from retranslate() the two references point into `shown` itself, and the
    // assignments leave it as it was.
    shown.known = true;
    shown.outlook = outlook;
    shown.span = span;
    const QString text = m_texts.line(kind, outlook, span);
    QString tip = m_texts.summary(kind, outlook, span);
    const QString allowance = m_texts.allowance(kind, outlook);
    if (!allowance.isEmpty())
        tip += QLatin1Char('\n') + allowance;
    // Different figures can still round to the same words, so the texts are compared as well.
    if (line->text() != text)
        line->setText(text);
    // The line's tip stands for both: the bar's tip is set only here, together with it.
    if (line->toolTip() != tip) {
        line->setToolTip(tip);
        bar->setToolTip(tip);
    }
}

// A bar without a new state in the reading keeps what it showed before. Both bars share the
// reading's span.
void LimitPanel::showState(const UsageLimitState::Reading& reading)
{
    if (reading.hasDataBar)
        showBar(m_pDataVolumeBar, m_pDataOutlookLabel, UsageTexts::Volume, m_dataOutlook, reading.dataBar,
                reading.dataOutlook, reading.span);
    if (reading.hasTimeBar)
        showBar(m_pTimeVolumeBar, m_pTimeOutlookLabel, UsageTexts::Time, m_timeOutlook, reading.timeBar,
                reading.timeOutlook, reading.span);
}

void LimitPanel::showBar(LcProgressBar* bar, QLabel* line, UsageTexts::Amount kind, ShownOutlook& shown,
                         const UsageLimitState::Bar& state, const UsageLimitState::Outlook& outlook,
                         const UsageLimitState::Span& span)
{
    if (!bar)
        return;
    const QString text = m_texts.amount(kind, state.figure);
    // The text comes from the figure, the fill from value and maximum: 75 of 300 fills a quarter
    // of the bar, 57 of its 228 pixels.
    bar->setProgress(text, colour(state.level), state.value, state.maximum);
    describe(bar, text, state.limitOn ? m_texts.amount(kind, quint64(state.maximum)) : QString());
    showOutlook(bar, line, kind, shown, outlook, span);
}
