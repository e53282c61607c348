// The usage-limit panel below the navigation tree: the data volume and the
// connection time of the current period as coloured progress bars, each with
// its caption and, under it, what is left, when the period resets and when
// the limit runs out at the period's pace (the whole figures and the daily
// allowance in the bar's tool tip), the reset and set-limit buttons and the
// red note. It shows the bars it is handed and reports its buttons; what
// they do is the view's.
#ifndef LIMITPANEL_H
#define LIMITPANEL_H

#include "TagUnits.h"
#include "UsageLimitState.h"
#include "UsageTexts.h"

#include <QColor>
#include <QVector>
#include <QWidget>

class LcProgressBar;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class LimitPanel : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool dataBar = true;  // the configuration offers the data-volume limit
        bool timeBar = true;  // ... and the time limit
        bool note = true;     // the configuration shows the note
    };

    // The bar colours by level, from the configuration's progress colours.
    struct Colours
    {
        QColor below;
        QColor warnBeforeReached;
        QColor limitReached;
    };

    // `fluxUnits` turn the data bar's bytes into its text. Without either
    // bar the panel, its buttons and its note stay hidden.
    LimitPanel(const Options& options, const QVector<TagUnits>& fluxUnits, const Colours& colours,
               QWidget* parent = nullptr);

    static QString tr(const QString& key);
    // The room of the line under a bar: two lines of the current font.
    static int outlookLineHeight();

    // Sets every text again in the current language; the bars' texts follow
    // with the next state shown.
    void retranslate();

signals:
    void resetRequested();
    void setLimitRequested();

public slots:
    // Shows the bars the reading has a new state for.
    void showState(const UsageLimitState::Reading& reading);

private:
    void buildBars(const Options& options);
    void buildButtons();
    void translateButtons();
    QString noteText() const;
    void nameBars();
    static void describe(LcProgressBar* bar, const QString& used, const QString& limit);
    // What the line under a bar and the bar's tool tip say, as last shown.
    struct ShownOutlook
    {
        bool known = false;
        UsageLimitState::Outlook outlook;
        UsageLimitState::Span span;
    };
    // The line under a bar and the bar's tool tip, written only when their
    // figures changed (or `always`, in a new language).
    void showBar(LcProgressBar* bar, QLabel* line, UsageTexts::Amount kind, ShownOutlook& shown,
                 const UsageLimitState::Bar& state, const UsageLimitState::Outlook& outlook,
                 const UsageLimitState::Span& span);
    void showOutlook(LcProgressBar* bar, QLabel* line, UsageTexts::Amount kind, ShownOutlook& shown,
                     const UsageLimitState::Outlook& outlook, const UsageLimitState::Span& span, bool always = false);
    QColor colour(UsageLimitState::Level level) const;

    QVBoxLayout* m_pVolumeLimitLayout = nullptr;
    QLabel* m_pDataVolumeLabel = nullptr;
    LcProgressBar* m_pDataVolumeBar = nullptr;
    QLabel* m_pDataOutlookLabel = nullptr;
    QLabel* m_pTimeVolumeLabel = nullptr;
    LcProgressBar* m_pTimeVolumeBar = nullptr;
    QLabel* m_pTimeOutlookLabel = nullptr;
    QWidget* m_pButtonRowWidget = nullptr;
    QHBoxLayout* m_pButtonRowLayout = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSetLimitButton = nullptr;
    QLabel* m_pNoteLabel = nullptr;

    UsageTexts m_texts;
    ShownOutlook m_dataOutlook;
    ShownOutlook m_timeOutlook;
    Colours m_colours;
};

#endif // LIMITPANEL_H
