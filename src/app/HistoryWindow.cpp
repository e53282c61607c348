/*
 * Lays out the view chooser, the device's name, the chart and the table, and fills them from one
 * HistoryChartData per refresh, so that chart and table agree. A refresh follows a choice of view,
 * the window being shown, a change of language and, while it is shown, each tick of a timer.
 * Source, limit and clock can be passed in; left empty, they become the live history, the host's
 * settings and the system time.
 */
#include "HistoryWindow.h"
#include "HistoryChart.h"
#include "HistorySource.h"
#include "HistoryTableModel.h"
#include "HistoryTexts.h"
#include "HostText.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

HistoryWindow::HistoryWindow(QWidget* parent, std::unique_ptr<HistorySource> source,
                             std::function<CountedLimit()> limit, std::function<qint64()> clock)
    : QWidget(parent, Qt::Window)
    , m_source(source ? std::move(source) : std::make_unique<LiveHistory>())
    , m_limit(limit ? std::move(limit) : std::function<CountedLimit()>(&CountedLimit::fromHostSettings))
    , m_clock(clock ? std::move(clock) : std::function<qint64()>(&QDateTime::currentSecsSinceEpoch))
    , m_pViewBox(new QComboBox(this))
    , m_pDeviceLabel(new QLabel(this))
    , m_pSplitter(new QSplitter(Qt::Horizontal, this))
    , m_pChart(new HistoryChart(m_pSplitter))
    , m_pTable(new QTableView(m_pSplitter))
    , m_pModel(new HistoryTableModel(this))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    m_pViewBox->setObjectName(QStringLiteral("HistoryWindow_View"));
    m_pDeviceLabel->setObjectName(QStringLiteral("HistoryWindow_Device"));
    m_pTable->setObjectName(QStringLiteral("HistoryWindow_Table"));
    // The texts stay empty until retranslate, which assigns them by position, so this order must
    // match its list of names. The view itself travels as item data.
    for (int view : {HistoryChartData::PeriodDays, HistoryChartData::Months, HistoryChartData::Hours})
        m_pViewBox->addItem(QString(), view);

    m_pTable->setModel(m_pModel);
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    m_pSplitter->setSizes({600, 420});

    auto* top = new QHBoxLayout;
    top->addWidget(m_pViewBox);
    top->addWidget(m_pDeviceLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pSplitter, 1);

    // Connected after the items are in, since adding the first one already changes the current
    // index and would refresh a half-built window.
    connect(m_pViewBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HistoryWindow::refresh);
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &HistoryWindow::refresh);
    resize(1040, 480);
    retranslate(); // and with the texts, the figures
}

// Defined here, where HistorySource is a complete type that can be deleted.
HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::setView(HistoryChartData::View view)
{
    // Choosing the view that is already current emits no signal and so does not refresh.
    m_pViewBox->setCurrentIndex(m_pViewBox->findData(int(view)));
}

HistoryChartData::View HistoryWindow::view() const
{
    return HistoryChartData::View(m_pViewBox->currentData().toInt());
}

void HistoryWindow::refresh()
{
    // Limit and clock are asked anew each time, so changed settings show at the next refresh.
    const HistoryChartData data = HistoryChartData::build(view(), *m_source, m_limit(), m_clock());
    m_pChart->setData(data);
    m_pModel->setData(data);
    const VornControl::DeviceInfo device = m_source->device();
    m_pDeviceLabel->setText(device.id.empty() ? HostText::tr("IDS_HOST_HISTORY_NO_HISTORY")
                                              : HistoryTexts::deviceName(device.id, device.label));
}

void HistoryWindow::retranslate()
{
    setWindowTitle(HostText::tr("IDS_HOST_HISTORY_TITLE"));
    const char* const views[] = {"IDS_HOST_HISTORY_VIEW_PERIOD", "IDS_HOST_HISTORY_VIEW_MONTHS",
                                 "IDS_HOST_HISTORY_VIEW_HOURS"};
    for (int i = 0; i < m_pViewBox->count(); ++i)
        m_pViewBox->setItemText(i, HostText::tr(views[i]));
    m_pModel->retranslate();
    refresh();
    // A new language changes the chart's labels even when its figures stay equal, so the repaint
    // is requested outright.
    m_pChart->update();
}

void HistoryWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    // The timer first fires a full interval after its start, and the figures may date from before
    // the window was hidden.
    refresh();
    m_refresh.start();
    QWidget::showEvent(event);
}

void HistoryWindow::hideEvent(QHideEvent* event)
{
    // A hidden window reads no history; showEvent catches up.
    m_refresh.stop();
    QWidget::hideEvent(event);
}
