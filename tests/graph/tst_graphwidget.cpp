// The speed trend graph: its history and scale, its reset button, the width
// it asks the host for, and what it paints in both layouts.
#include "GraphWidget.h"
#include "NetInfoUILogic.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cmath>
#include <limits>

// Reads the private members of a widget, which GraphWidget has to permit by naming this class a
// friend. It keeps a plain pointer, so the widget must outlive it.
class GraphWidgetTestAccess
{
public:
    explicit GraphWidgetTestAccess(GraphWidget* widget) : w(widget) {}
    QPushButton* button() const { return w->m_pResetButton; }
    bool showReset() const { return w->m_bShowReset; }
    QTimer& timer() const { return w->m_timer; }
    QColor frameColour() const { return w->m_colorFrame; }
    QColor uploadColour() const { return w->m_colorUpload; }
    QColor downloadColour() const { return w->m_colorDownload; }
    QFont scaleFont() const { return w->m_font; }
    int fontSize() const { return w->m_nFontSize; }
    // Replaces the whole history, so samples fed earlier are lost; call it before the first one.
    void setHistoryLimit(int maxPoints) { w->m_history = GraphSpeedHistory(maxPoints); }

    // Whether the next paint moves the picture rather than drawing it anew;
    // asked of a copy, the widget stays as it is.
    bool nextPaintScrolls() const
    {
        // A changed background, such as a new scale or title, forces a full drawing, and so does a
        // picture without curves yet.
        const GraphWidget::BackgroundState state = w->currentBackground();
        if (!(state == w->m_backgroundState) || !w->m_picture.hasCurves())
            return false;
        w->setPlotGeometry(state.direction);
        // scroll() shifts the picture it is called on, so it is tried on a copy.
        GraphPicture copy = w->m_picture;
        // The distance is the number of samples added since the picture was last drawn, so several
        // samples between two paints become one longer move. The result tells whether such a move
        // was possible.
        return copy.scroll(int(w->m_history.samplesAdded() - w->m_samplesPictured), w->curveLayout(state.direction));
    }

    // The full drawing after a paint: the background layer, then both
    // curves straight onto the image, as the graph drew before it kept a picture.
    QImage drawnInFull() const
    {
        // Relies on an earlier paint: that is what fills the background layer, from which the
        // image also takes its size.
        QImage image(w->m_backgroundLayer.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.drawImage(0, 0, w->m_backgroundLayer);
        // Drawn at offset 0 and up to the sample that the last paint ended with, so that the
        // result can be compared with that paint pixel by pixel.
        w->drawCurves(painter, QApplication::layoutDirection(), 0, w->lastDrawnSample());
        return image;
    }

private:
    GraphWidget* w;
};

namespace {

// The plug-in the graph asks the container for when it reports its width.
const char* const NotifyServiceId = "C986A689-A5F6-4215-84BD-39BA626F1F57";
// The receiver named in that report, not an object the graph talks to directly.
const char* const HostWindowId = "D754AE84-535F-4c18-85F8-F154CFE34DDF";

// Translates the keys it knows in the plug-in's context.
class KeyTranslator : public QTranslator
{
public:
    // Tests may change an entry while a widget exists, which acts like a change of language
    // without any event to announce it.
    QHash<QString, QString> texts;

    // installTranslator() reports failure for an empty translator, and one that has loaded no file
    // counts as empty unless this is overridden.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "NetInfoUIExPlugin") != 0)
            return QString();
        // An unknown key gives a null string, and Qt then shows the key itself. This is how the
        // reset button comes to show IDS_RESET_ALLDATA.
        return texts.value(QString::fromUtf8(sourceText));
    }
};

// These four must agree with the profile text below. They are opaque, as pixels of the test images
// are: the profile gives the background an alpha of 80, which the graph drops.
const QRgb Background = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Upload = qRgb(0xE0, 0x10, 0x10);
const QRgb Download = qRgb(0x10, 0x10, 0xE0);
const QRgb Frame = qRgb(0x00, 0x80, 0x00);

// Five colours and the scale font at position 3, as the graph reads them.
const char* const KnownProfile =
    "<?xml version=\"1.0\"?>\n"
    "<TrendsCtrlProfile>\n"
    "  <Color id=\"Background\" color=\"#80FFFFFF\"/>\n"
    "  <Color id=\"Reserved\" color=\"#FF123456\"/>\n"
    "  <Color id=\"Upload\" color=\"#FFE01010\"/>\n"
    "  <Color id=\"Download\" color=\"#FF1010E0\"/>\n"
    "  <Color id=\"Frame\" color=\"#FF008000\"/>\n"
    "  <Font id=\"0\" family=\"Serif\" style=\"Bold\" size=\"20\"/>\n"
    "  <Font id=\"1\"/><Font id=\"2\"/>\n"
    "  <Font id=\"Scale\" family=\"DejaVu Sans\" style=\"Italic\" size=\"11\"/>\n"
    "</TrendsCtrlProfile>\n";

// The smallest configuration the statistics logic needs for these tests: the graph switched on,
// the reset function as asked, and two speed units.
QByteArray configuration(bool resetEnabled)
{
    return QByteArray("<vorndoc><group name=\"customize\"><module name=\"common\">"
                      "<function><item name=\"SHOWGRAPH\" value=\"true\"/>"
                      "<item name=\"RESETALLDATA\" value=\"")
        + (resetEnabled ? "true" : "false")
        + "\"/></function>"
          "<speedunit><item name=\"KB/s\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KBPS\"/>"
          "<item name=\"MB/s\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MBPS\"/></speedunit>"
          "</module></group></vorndoc>";
}

// Geometry of the test image: the plot is 240 pixels high, so the rows are
// 20 pixels apart and fall on whole pixels.
const int W = 400;
// Leaves 20 pixels above the plot and 30 below it, where the legend has room for two lines.
const int H = 290;
const int Top = 20;
// 260 - 20 = 240 pixels for twelve rows. At the starting scale of 60, one unit of speed is 4
// pixels high, so whole speeds fall on whole pixels.
const int Bottom = 260;

// Family and pixel size are fixed so that the widget and the reference drawings produce the same
// glyphs, whatever font the desktop uses.
QFont widgetFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// What the graph is expected to make of font entry 3: family and size are taken over, while the
// style "Italic" in the profile has no effect.
QFont scaleFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

// Paints what a reference function draws on the test background.
template <typename Draw>
QImage reference(Draw draw)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    // The scale, the title and the legend are all compared in the frame's colour, so this is the
    // pen for each reference.
    painter.setPen(QPen(QColor(Frame), 1));
    draw(painter);
    return image;
}

// Both images must contain the region. An empty region counts as equal, and so do two blank ones;
// callers therefore check first that the reference shows something there.
bool sameInRegion(const QImage& a, const QImage& b, const QRect& region)
{
    // QRect::bottom() and right() are the last row and column inside, hence the comparison with
    // <=.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// Counts exact matches only. A pixel blended at the edge of a glyph or a slanted line has a colour
// of its own and is left out.
int countInRegion(const QImage& image, const QRect& region, QRgb colour)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

} // namespace

// Each pair is the upload speed followed by the download speed. The typedef is needed because the
// comma in the template arguments would split the macro's argument in two.
typedef QList<QPair<double, double>> SampleList;
Q_DECLARE_METATYPE(SampleList)

class TestGraphWidget : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<QTemporaryDir> m_root;
    // Installed once for the whole run, so a text changed by one test stays until init() sets it
    // again.
    KeyTranslator m_translator;

    QString dataDir() const { return m_root->path() + QStringLiteral("/plugins/NetInfoUIExPlugin"); }

    // Opening with WriteOnly empties an existing file, so a test can replace what init() wrote.
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile file(dataDir() + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // The statistics logic reads the configuration the graph asks.
    void configure(bool resetEnabled)
    {
        // The file has to be in place before Init(), which reads it. Calling this again within a
        // test writes the other setting and runs Init() on the logic again. A widget looks at the
        // setting while it is constructed, so configure first and build the widget afterwards.
        writeFile(QStringLiteral("NetInfoUIExConfig.xml"), configuration(resetEnabled));
        NetInfoUILogic* logic = NetInfoUILogic::Instance();
        QVERIFY(logic);
        QCOMPARE(logic->Init(), 0);
        QCOMPARE(logic->IsFunctionEnable(QStringLiteral("RESETALLDATA")), resetEnabled);
    }

    // Works on a widget that was never shown. Font and size are set on each call, so two calls
    // with the same size differ only in what the test changed in between.
    QImage render(GraphWidget& widget, const QSize& size = QSize(W, H))
    {
        widget.setFont(widgetFont());
        widget.resize(size);
        QImage image(size, QImage::Format_RGB32);
        // Black occurs nowhere in the expected background, so an area the widget failed to paint
        // stands out.
        image.fill(Qt::black);
        // Without children: the reset button is a widget of its own.
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }

    // The last pair in the list becomes the newest sample.
    static void feed(GraphWidget& widget, const SampleList& samples)
    {
        for (const auto& sample : samples)
            widget.DrawGraph(sample.first, sample.second);
    }

    static bool rightToLeft(const QString& layout) { return layout == QLatin1String("right to left"); }

private slots:
    // The key of the reset button is left out on purpose: the tests measure and compare the
    // untranslated key.
    void initTestCase()
    {
        m_translator.texts.insert(QStringLiteral("IDS_UNIT_KBPS"), QStringLiteral("KB/s"));
        m_translator.texts.insert(QStringLiteral("IDS_TRENDS_UPLOAD_SPEED"), QStringLiteral("Upload"));
        m_translator.texts.insert(QStringLiteral("IDS_TRENDS_DOWNLOAD_SPEED"), QStringLiteral("Download speed"));
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    }

    // The order matters: the library path must point to the new tree before anything is read from
    // it, and configure() comes last because it starts the logic on these files.
    void init()
    {
        VornControl::resetAll();
        m_root.reset(new QTemporaryDir);
        QVERIFY(m_root->isValid());
        QVERIFY(QDir().mkpath(dataDir()));
        HostCoreControl::setPluginLibraryPath(m_root->path());
        writeFile(QStringLiteral("TrendsCtrlProfile.xml"), KnownProfile);
        // axisTitle() and paintsOncePerSample() change this text, so it is set anew for each test.
        m_translator.texts.insert(QStringLiteral("IDS_TRENDS_SPEED"), QStringLiteral("Speed %s"));
        configure(false);
    }

    void cleanup()
    {
        // The direction belongs to the application, not to a widget, and would carry over to the
        // next test.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        HostCoreControl::setPluginContainer(nullptr);
        // The logic is unregistered first and destroyed next, while its directory still exists;
        // the directory is removed last.
        if (NetInfoUILogic* logic = NetInfoUILogic::Instance())
            logic->UnregSDK();
        NetInfoUILogic::Destroy();
        HostCoreControl::setPluginLibraryPath(QString());
        m_root.reset();
    }

    // --- history and scale, without a window

    void scale_data()
    {
        // The scale starts at 60 and grows only when a speed exceeds its top. It then takes the
        // next multiple of 60 above that speed: 200.5 lies between 180 and 240 and gives 240.
        QTest::addColumn<SampleList>("samples");
        QTest::addColumn<int>("top");

        const double intMax = std::numeric_limits<int>::max();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("12.5 keeps 60") << SampleList({{12.5, 3.0}}) << 60;
        QTest::newRow("61.9 makes 120") << SampleList({{61.9, 0}}) << 120;
        QTest::newRow("30 after 61.9 keeps 120") << SampleList({{61.9, 0}, {30, 20}}) << 120;
        // A speed that is itself a multiple goes one step further, so 120 gives 180. In the row
        // below, the scale already stands at 120, which is not exceeded, and it stays.
        QTest::newRow("120 from 60 makes 180") << SampleList({{120, 0}}) << 180;
        QTest::newRow("120 from 120 keeps 120") << SampleList({{61, 0}, {120, 0}}) << 120;
        QTest::newRow("60 is the top itself") << SampleList({{60, 60}}) << 60;
        QTest::newRow("the larger speed counts") << SampleList({{1, 200.5}}) << 240;
        QTest::newRow("never shrinks") << SampleList({{500, 0}, {0, 0}, {1, 1}}) << 540;
        QTest::newRow("negative speeds keep 60") << SampleList({{-500, -1}}) << 60;
        // Comparisons with NaN are false, so such a sample cannot raise the scale.
        QTest::newRow("no number keeps 60") << SampleList({{nan, nan}}) << 60;
        QTest::newRow("beyond the int range saturates")
            << SampleList({{4.0e9, 1}}) << GraphSpeedHistory::HighestMaxValue;
        // The next multiple of 60 above the largest int would no longer fit into an int, so the
        // scale has to stop at its fixed maximum.
        QTest::newRow("the int maximum saturates") << SampleList({{0, intMax}}) << GraphSpeedHistory::HighestMaxValue;
        QTest::newRow("the largest 64-bit speed saturates")
            << SampleList({{1000, 0}, {18446744073709551615.0, 0}}) << GraphSpeedHistory::HighestMaxValue;
    }

    void scale()
    {
        QFETCH(SampleList, samples);
        QFETCH(int, top);

        // The limit is above the length of each row, so the count below equals the number of
        // samples fed.
        GraphSpeedHistory history(100);
        QCOMPARE(history.maxValue(), 60);
        for (const auto& sample : samples)
            history.addSample(sample.first, sample.second);
        QCOMPARE(history.maxValue(), top);
        QCOMPARE(history.count(), samples.size());
    }

    // The history keeps one sample more than its limit: a plot that is n pixels wide has n + 1
    // columns, its two edges included.
    void historyBound_data()
    {
        QTest::addColumn<int>("maxPoints");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("kept");

        QTest::newRow("filling") << 5 << 3 << 3;
        QTest::newRow("full at max + 1") << 5 << 6 << 6;
        QTest::newRow("oldest pushed out") << 5 << 20 << 6;
        QTest::newRow("no room still keeps the newest") << 0 << 4 << 1;
    }

    void historyBound()
    {
        QFETCH(int, maxPoints);
        QFETCH(int, samples);
        QFETCH(int, kept);

        GraphSpeedHistory history(maxPoints);
        // Upload counts up and download counts down, so a mix-up of the two lists or of their
        // order would show in the values.
        for (int i = 1; i <= samples; ++i)
            history.addSample(i, -i);
        QCOMPARE(history.count(), kept);
        QCOMPARE(history.downSpeeds().size(), kept);
        // Newest first, the oldest kept one last.
        QCOMPARE(history.upSpeeds().first(), double(samples));
        // With 20 samples and 6 kept, the oldest one left is number 20 - 6 + 1 = 15.
        QCOMPARE(history.upSpeeds().last(), double(samples - kept + 1));
        QCOMPARE(history.downSpeeds().last(), -double(samples - kept + 1));
    }

    // One sample takes one pixel column, so the width of the primary screen is enough for a widget
    // that fills it.
    void widgetKeepsAScreenWideHistory()
    {
        GraphWidget widget;
        GraphWidgetTestAccess access(&widget);
        QCOMPARE(widget.history().maxPoints(), QGuiApplication::primaryScreen()->geometry().width());
        widget.DrawGraph(61.9, 2.5);
        QCOMPARE(widget.history().count(), 1);
        QCOMPARE(widget.history().upSpeeds().first(), 61.9);
        QCOMPARE(widget.history().downSpeeds().first(), 2.5);
        QCOMPARE(widget.history().maxValue(), 120);
    }

    // --- profile

    void colourText_data()
    {
        // Accepted is a # followed by exactly eight hexadecimal digits. The first two are the
        // alpha, which is checked for its form and then ignored; anything else gives an invalid
        // QColor.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");

        QTest::newRow("eight digits") << "#FF102030" << QColor(0x10, 0x20, 0x30);
        QTest::newRow("alpha dropped") << "#00102030" << QColor(0x10, 0x20, 0x30);
        QTest::newRow("lower case") << "#ffa0b0c0" << QColor(0xA0, 0xB0, 0xC0);
        QTest::newRow("six digits") << "#102030" << QColor();
        // Without its first two digits this would leave ABC, which QColor accepts as a short form,
        // so the length must be checked beforehand.
        QTest::newRow("five digits") << "#FFABC" << QColor();
        QTest::newRow("nine digits") << "#FF1020304" << QColor();
        QTest::newRow("not hexadecimal") << "#FF10203G" << QColor();
        // QColor knows colours by name; the text must be refused for its form before a name can
        // get through.
        QTest::newRow("a colour name") << "xxred" << QColor();
        QTest::newRow("leading blank") << " #FF102030" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void colourText()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(GraphWidget::colourFromProfileText(text), colour);
    }

    // The ids in the profile play no part. Upload is colour 2, download colour 3 and the frame
    // colour 4, counted from zero, and the scale font is font 3.
    void takesColoursAndFontByPosition_data()
    {
        QTest::addColumn<QByteArray>("profile"); // empty: no profile file
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("upload");
        QTest::addColumn<QColor>("download");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("fontSize");

        const QString defaultFamily = QFont().family();
        QTest::newRow("known profile") << QByteArray(KnownProfile) << QColor(Frame) << QColor(Upload)
                                       << QColor(Download) << "DejaVu Sans" << 11;
        // One entry short in both lists: the frame's colour stays invalid and the font stays the
        // default, while the colours that are there are still used.
        QTest::newRow("four colours, three fonts")
            << QByteArray("<TrendsCtrlProfile><Color/><Color/><Color color=\"#FF010203\"/>"
                          "<Color color=\"#FF040506\"/><Font/><Font/><Font/></TrendsCtrlProfile>")
            << QColor() << QColor(1, 2, 3) << QColor(4, 5, 6) << defaultFamily << 0;
        // The size must be a number as a whole. "11px" gives 0, yet the family of the same entry
        // is taken.
        QTest::newRow("font size not a number")
            << QByteArray("<TrendsCtrlProfile><Font/><Font/><Font/><Font family=\"Serif\" size=\"11px\"/>"
                          "</TrendsCtrlProfile>")
            << QColor() << QColor() << QColor() << "Serif" << 0;
        QTest::newRow("no profile") << QByteArray() << QColor() << QColor() << QColor() << defaultFamily << 0;
    }

    void takesColoursAndFontByPosition()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QColor, frame);
        QFETCH(QColor, upload);
        QFETCH(QColor, download);
        QFETCH(QString, family);
        QFETCH(int, fontSize);

        // init() has already written a profile, so it must be removed to get this case. The
        // warning is announced before the widget is built, because the constructor reads the
        // profile.
        if (profile.isEmpty()) {
            QVERIFY(QFile::remove(dataDir() + QStringLiteral("/TrendsCtrlProfile.xml")));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not exist")));
        } else {
            writeFile(QStringLiteral("TrendsCtrlProfile.xml"), profile);
        }
        GraphWidget widget;
        GraphWidgetTestAccess access(&widget);
        QCOMPARE(access.frameColour(), frame);
        QCOMPARE(access.uploadColour(), upload);
        QCOMPARE(access.downloadColour(), download);
        QCOMPARE(access.scaleFont().family(), family);
        QCOMPARE(access.fontSize(), fontSize);
        // In Qt 5, 50 is QFont::Normal. It holds whatever style the profile names.
        QCOMPARE(access.scaleFont().weight(), 50);
        // A size of 0 is not applied, since a font needs a pixel size above zero; the font then
        // keeps the default's.
        if (fontSize > 0)
            QCOMPARE(access.scaleFont().pixelSize(), fontSize);
        else
            QCOMPARE(access.scaleFont().pixelSize(), QFont().pixelSize());
    }

    // --- reset button

    void resetFunction_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void resetFunction()
    {
        QFETCH(bool, enabled);
        configure(enabled);

        GraphWidget widget;
        GraphWidgetTestAccess access(&widget);
        QPushButton* button = access.button();
        QVERIFY(button);
        QCOMPARE(button->parent(), &widget);
        QCOMPARE(access.showReset(), enabled);
        // The widget is not on the screen, so isVisible() would be false in both rows.
        // isVisibleTo() tells whether the button would appear together with its parent.
        QCOMPARE(button->isVisibleTo(&widget), enabled);
        QCOMPARE(access.timer().isActive(), enabled);
        if (enabled) {
            QCOMPARE(button->objectName(), QStringLiteral("NetInfoGraphWidget_ResetButton"));
            QCOMPARE(button->minimumWidth(), 90);
            QCOMPARE(button->text(), QStringLiteral("IDS_RESET_ALLDATA"));
            QCOMPARE(access.timer().interval(), 1000);
        }
        // disconnect() tells whether the connection was there.
        QCOMPARE(QObject::disconnect(&access.timer(), &QTimer::timeout, &widget, nullptr), enabled);
        // Like the check before it, this removes the connection it looks for, so both stand after
        // the checks of the button and the timer.
        QCOMPARE(QObject::disconnect(&widget, &GraphWidget::SizeChange, &widget, &GraphWidget::onSizeChange), enabled);
        // The button asks for the reset; the graph itself resets nothing.
        QSignalSpy requests(&widget, &GraphWidget::resetRequested);
        // click() also works on a hidden button, so a count of 0 is not owed to the button being
        // invisible.
        button->click();
        QCOMPARE(requests.count(), enabled ? 1 : 0);
        QCOMPARE(VornControl::callCount(VornControl::Reset), 0);
    }

    void resetButtonKeepsToItsCorner_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("left to right") << "left to right" << true;
        QTest::newRow("right to left") << "right to left" << true;
        QTest::newRow("reset off") << "left to right" << false;
    }

    void resetButtonKeepsToItsCorner()
    {
        QFETCH(QString, layout);
        QFETCH(bool, enabled);
        configure(enabled);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        QPushButton* button = GraphWidgetTestAccess(&widget).button();
        // With the function off, the paints must leave the button where it was created.
        const QPoint before = button->pos();
        QSignalSpy sizes(&widget, &GraphWidget::SizeChange);
        render(widget);
        // One paint at a new size announces that size once.
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first(), QVariantList({W, H}));
        // Each paint fits the button to its text.
        const int textWidth = QFontMetrics(button->font()).boundingRect(QStringLiteral("IDS_RESET_ALLDATA")).width();
        // The fitted width is the text's width plus 10. It takes effect during the paint, which is
        // why the corner is checked only after a second one.
        QCOMPARE(button->width(), textWidth + 10);

        // The button moved with the size it had when the paint ended.
        render(widget);
        if (!enabled)
            QCOMPARE(button->pos(), before);
        else if (rightToLeft(layout))
            QCOMPARE(button->pos(), QPoint(9, H - button->height() - 1));
        else
            QCOMPARE(button->pos(), QPoint(W - button->width() - 8, H - button->height() - 1));
    }

    // --- the width asked of the host window

    void minimumWidth_data()
    {
        QTest::addColumn<bool>("resetEnabled");
        QTest::addColumn<QString>("host"); // "none", "container" (without a service) or "service"

        QTest::newRow("no container") << false << "none";
        QTest::newRow("container without the service") << false << "container";
        QTest::newRow("reported") << false << "service";
        QTest::newRow("reported with the reset button") << true << "service";
        QTest::newRow("reset button, no container") << true << "none";
    }

    // Two widths follow from the same parts: the widget's own minimum and the total reported to
    // the host window. The minimum is set in each case, even if there is nobody to report to.
    void minimumWidth()
    {
        QFETCH(bool, resetEnabled);
        QFETCH(QString, host);
        configure(resetEnabled);
        HostPluginContainer container;
        RecordingNotifyService notifyService;
        if (host != QLatin1String("none"))
            HostCoreControl::setPluginContainer(&container);
        // The service is registered before the widget asks for it in setGraphMinmumWidth().
        if (host == QLatin1String("service"))
            container.registerPlugin(QString::fromLatin1(NotifyServiceId), &notifyService);

        GraphWidget widget;
        GraphWidgetTestAccess access(&widget);
        const QFontMetrics metrics(access.scaleFont());
        // The legend needs the wider of its two labels, measured in the scale font, plus 70
        // pixels.
        const int legend = qMax(metrics.horizontalAdvance(QStringLiteral("Upload")),
                                metrics.horizontalAdvance(QStringLiteral("Download speed")))
            + 70;
        // Read before any paint, because a paint fits the button to its text and would change this
        // width.
        const int buttonWidth = resetEnabled ? access.button()->width() : 0;
        const int minimum = resetEnabled ? buttonWidth + 46 + legend : legend + 46;
        // Without the button, a legend of 150 pixels gives a minimum of 150 + 46 = 196 and a total
        // of 150 + 225 + 70 = 445.
        const int total = resetEnabled ? buttonWidth + 70 + 225 + legend : legend + 225 + 70;

        widget.setGraphMinmumWidth(225);
        QCOMPARE(widget.minimumWidth(), minimum);
        if (host == QLatin1String("none"))
            return;
        // The service is asked for in both cases with a container; a missing one simply ends the
        // report.
        QCOMPARE(container.requests(), QStringList(QStringLiteral("%1/2011").arg(NotifyServiceId)));
        if (host == QLatin1String("container"))
            return;
        QCOMPARE(notifyService.calls().size(), 1);
        const RecordingNotifyService::Call call = notifyService.calls().first();
        // The plain call is expected, not the extended one that hostcore's container test uses.
        QVERIFY(!call.extended);
        QCOMPARE(call.pluginId, QString::fromLatin1(HostWindowId));
        QCOMPARE(call.code, 0x106u);
        QCOMPARE(call.param1, unsigned(total));
        QCOMPARE(call.param2, 0u);
    }

    // --- painting

    void frameAndGrid_data()
    {
        // From left to right the frame leaves 70 pixels on the left for the scale and 10 on the
        // right, so it is 320 wide. Mirrored, it leaves 10 on the left and 80 on the right and is
        // 310 wide.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("frameLeft");
        QTest::addColumn<int>("frameRight");
        QTest::newRow("left to right") << "left to right" << 70 << W - 10;
        QTest::newRow("right to left") << "right to left" << 10 << W - 80;
    }

    void frameAndGrid()
    {
        QFETCH(QString, layout);
        QFETCH(int, frameLeft);
        QFETCH(int, frameRight);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        render(widget, QSize(300, 200)); // a later size paints the frame anew
        const QImage image = render(widget);
        QCOMPARE(image.pixel(0, 0), Background);
        QCOMPARE(image.pixel(W - 1, H - 1), Background);
        // The frame's four sides.
        for (int y = Top; y <= Bottom; ++y) {
            QCOMPARE(image.pixel(frameLeft, y), Frame);
            QCOMPARE(image.pixel(frameRight, y), Frame);
        }
        for (int x = frameLeft; x <= frameRight; ++x) {
            QCOMPARE(image.pixel(x, Top), Frame);
            QCOMPARE(image.pixel(x, Bottom), Frame);
        }
        // The sides are one pixel wide, so the next column outwards is plain background.
        QCOMPARE(image.pixel(frameLeft - 1, 150), Background);
        QCOMPARE(image.pixel(frameRight + 1, 150), Background);
        // Eleven dashed rows inside; nothing between them.
        const QRect inside(frameLeft + 1, 0, frameRight - frameLeft - 1, 1);
        // Rows 1 to 11 divide the plot into twelve strips of 20 pixels; rows 0 and 12 would be the
        // frame itself.
        for (int row = 1; row < 12; ++row) {
            const int dashed = countInRegion(image, inside.translated(0, Top + 20 * row), Frame);
            // More than a third but not all of the pixels must have the frame's colour: this tells
            // a dashed row from a solid or an empty one without fixing the dash pattern.
            QVERIFY2(dashed > inside.width() / 3 && dashed < inside.width(), qPrintable(QString::number(row)));
        }
        // Y = 50 lies half-way between the first row at 40 and the second at 60.
        QCOMPARE(countInRegion(image, inside.translated(0, Top + 30), Frame), 0);
    }

    void scaleNumbersInTheirPlaces_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<SampleList>("samples");
        QTest::addColumn<QString>("topText");
        QTest::addColumn<QString>("rowText"); // the number of the sixth row

        // Row 6 of 12 is half-way down, so it carries half of the top value.
        QTest::newRow("left to right, 60") << "left to right" << SampleList() << "60.0" << "30.0";
        // A speed of 100 exceeds 60 and makes the scale 120, which changes both numbers.
        QTest::newRow("left to right, 120") << "left to right" << SampleList({{100, 0}}) << "120.0" << "60.0";
        QTest::newRow("right to left, 60") << "right to left" << SampleList() << "60.0" << "30.0";
    }

    void scaleNumbersInTheirPlaces()
    {
        QFETCH(QString, layout);
        QFETCH(SampleList, samples);
        QFETCH(QString, topText);
        QFETCH(QString, rowText);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        render(widget); // a later scale paints the numbers anew
        feed(widget, samples);
        const QImage image = render(widget);

        // Where each layout puts the top number, a row number and "0.0";
        // the font size of the scale is 11.
        const int rowY = Top + 6 * 20;
        QImage expected;
        QRect topPlace, rowPlace, bottomPlace;
        if (rightToLeft(layout)) {
            // The plot's width of 310 plus 15 puts the numbers at x = 325, five pixels to the
            // right of the frame. They are left-aligned there.
            const double x = (W - 90) + 15;
            expected = reference([&](QPainter& p) {
                p.setFont(scaleFont());
                p.drawText(QPointF(x, Top + 5), topText);
                p.drawText(QPointF(x, rowY + 5), rowText);
                p.drawText(QPointF(x, Bottom - 1), QStringLiteral("0.0"));
            });
            topPlace = QRect(int(x), Top - 10, 40, 16);
            rowPlace = topPlace.translated(0, rowY - Top);
            bottomPlace = QRect(int(x), Bottom - 12, 40, 11);
        } else {
            expected = reference([&](QPainter& p) {
                p.setFont(scaleFont());
                // The three boxes start at different places but all end at x = 68, just short of
                // the frame at 70, so the right-aligned numbers line up: 18 + 50 here and 7 + 61
                // for the other two.
                p.drawText(QRectF(70 - 41 - 11, Top - 5, 50, 20), Qt::AlignRight, topText);
                p.drawText(QRectF(70 - 52 - 11, rowY - 5, 61, 20), Qt::AlignRight, rowText);
                p.drawText(QRectF(70 - 52 - 11, Bottom - 9, 61, 20), Qt::AlignRight, QStringLiteral("0.0"));
            });
            // The compared area covers x = 30 to 68. It leaves out the frame, which the reference
            // does not draw.
            topPlace = QRect(30, Top - 5, 39, 16);
            rowPlace = QRect(30, rowY - 5, 39, 16);
            // Above the legend's boxes, which start at y = 264.
            bottomPlace = QRect(30, Bottom - 9, 39, 13);
        }
        // Guards the comparisons below: two blank areas would be equal too.
        QVERIFY(countInRegion(expected, topPlace, Background) < topPlace.width() * topPlace.height());
        QVERIFY(sameInRegion(image, expected, topPlace));
        QVERIFY(sameInRegion(image, expected, rowPlace));
        QVERIFY(sameInRegion(image, expected, bottomPlace));
    }

    void axisTitle_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("drawn");

        QTest::newRow("unit in the title") << "left to right" << "Speed %s" << "Speed KB/s";
        // Only the first placeholder takes the unit, so a second one stays in the title as it is
        // written.
        QTest::newRow("only the first %s") << "left to right" << "%s/%s" << "KB/s/%s";
        QTest::newRow("title without %s") << "left to right" << "Speed" << "Speed";
        QTest::newRow("right to left") << "right to left" << "Speed (%s)" << "Speed (KB/s)";
    }

    void axisTitle()
    {
        QFETCH(QString, layout);
        QFETCH(QString, title);
        QFETCH(QString, drawn);
        const bool mirrored = rightToLeft(layout);
        QApplication::setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        widget.setSpeedUnit(QStringLiteral("KB/s")); // as the view hands it over
        render(widget); // a language change paints the title anew
        // The widget is not told of the new text; the next paint has to notice that the title
        // differs from the one in its kept background.
        m_translator.texts.insert(QStringLiteral("IDS_TRENDS_SPEED"), title);
        const QImage image = render(widget);
        const QImage expected = reference([&](QPainter& p) {
            p.setFont(widgetFont());
            // After the turn by -90 degrees, the text's x runs up the screen and its y runs to the
            // right. From left to right the baseline therefore stands at x = -5 + 20 = 15,
            // mirrored at 350 + 40 = 390.
            p.translate(mirrored ? (W - 90) + 40 : 70 - 75, 7 * 20);
            p.rotate(-90);
            p.drawText(QPointF(0, mirrored ? 40 : 20), drawn);
        });
        // The title runs upward from y = 140 in a strip beside the scale.
        const QRect strip = mirrored ? QRect(W - 40, 0, 40, 141) : QRect(0, 0, 22, 141);
        QVERIFY(countInRegion(expected, strip, Background) < strip.width() * strip.height());
        QVERIFY(sameInRegion(image, expected, strip));
    }

    void newestSampleAtTheEdge_data()
    {
        // The newest sample sits at the edge of the frame away from the scale, and each older one
        // is a column nearer to the scale.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("newestX");
        QTest::addColumn<int>("olderStep");
        QTest::newRow("left to right") << "left to right" << W - 10 << -1;
        QTest::newRow("right to left") << "right to left" << 10 << 1;
    }

    void newestSampleAtTheEdge()
    {
        QFETCH(QString, layout);
        QFETCH(int, newestX);
        QFETCH(int, olderStep);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        // Oldest first: a flat older stretch of four, then the three newest samples.
        feed(widget, SampleList({{15, 45}, {15, 45}, {15, 45}, {15, 45}, {30, 15}, {30, 15}, {30, 15}}));
        const QImage image = render(widget);
        // 30 of 60 lies half-way up the 240-pixel plot, 15 a quarter of the way.
        QCOMPARE(image.pixel(newestX, 140), Upload);
        // Y is 260 - speed * 4 at the scale of 60: speed 30 is at 140, 15 at 200 and 45 at 80.
        QCOMPARE(image.pixel(newestX + olderStep, 140), Upload);
        QCOMPARE(image.pixel(newestX, 200), Download);
        QCOMPARE(image.pixel(newestX + olderStep, 200), Download);
        // Columns 4 and 6 lie in the older stretch. Column 3 is left out, because the steep line
        // to the newer samples starts there.
        QCOMPARE(image.pixel(newestX + 4 * olderStep, 200), Upload);
        QCOMPARE(image.pixel(newestX + 6 * olderStep, 200), Upload);
        QCOMPARE(image.pixel(newestX + 4 * olderStep, 80), Download);
        QCOMPARE(image.pixel(newestX + 6 * olderStep, 80), Download);
        // Nothing beyond the newest sample, nothing beyond the oldest.
        QCOMPARE(image.pixel(newestX - olderStep, 140), Background);
        // Seven samples fill columns 0 to 6. Grid rows run at these heights, so column 7 may show
        // a dash and can only be required not to have the curve's colour.
        QVERIFY(image.pixel(newestX + 7 * olderStep, 200) != Upload);
        QVERIFY(image.pixel(newestX + 7 * olderStep, 80) != Download);
    }

    void topAndZeroLieOnTheFrame()
    {
        GraphWidget widget;
        // Two samples of each kind give every level a flat piece, so that the pixels checked have
        // the pure colour of the curve. The speed 60 is the top itself and leaves the scale as it
        // is.
        feed(widget, SampleList({{0, 60}, {0, 60}, {60, 0}, {60, 0}}));
        const QImage image = render(widget);
        QCOMPARE(image.pixel(W - 10, Top), Upload);
        QCOMPARE(image.pixel(W - 11, Top), Upload);
        QCOMPARE(image.pixel(W - 10, Bottom), Download);
        // W - 13 is the oldest of the four samples, where upload and download have changed places.
        QCOMPARE(image.pixel(W - 13, Top), Download);
        QCOMPARE(image.pixel(W - 13, Bottom), Upload);
        // The curve must not spill over the frame's upper edge, even at full scale.
        QCOMPARE(image.pixel(W - 10, Top - 1), Background);
    }

    void curveStopsAtTheFrameEdge_data()
    {
        // From left to right the plot is the widget's width less 80. At 80 pixels it has no width
        // but still one column, at x = 70; at 79 the width would be negative and no curve is
        // drawn.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("oldestX"); // of the samples that fit; 0 for no curve at all

        // 300 pixels wide: the plot is 220 wide, so 221 of 400 samples show.
        QTest::newRow("300 wide") << 300 << 70;
        QTest::newRow("a plot of no width shows the newest sample") << 80 << 70;
        QTest::newRow("narrower than a plot") << 79 << 0;
    }

    void curveStopsAtTheFrameEdge()
    {
        QFETCH(int, width);
        QFETCH(int, oldestX);

        GraphWidget widget;
        // More samples than the plot has columns, all alike, so the curve would run out of the
        // frame on the left if it were not cut.
        for (int i = 0; i < 400; ++i)
            widget.DrawGraph(30, 15);
        const QImage image = render(widget, QSize(width, H));
        if (oldestX == 0) {
            // The area ends above the legend, whose box has the same colour as the curve.
            QCOMPARE(countInRegion(image, QRect(0, 0, width, Bottom + 2), Upload), 0);
            return;
        }
        QCOMPARE(image.pixel(width - 10, 140), Upload);
        QCOMPARE(image.pixel(oldestX, 140), Upload);
        // The first column beyond the frame on each side must stay free: x = 69 here and width - 9
        // in the next line.
        QCOMPARE(image.pixel(oldestX - 1, 140), Background);
        QCOMPARE(image.pixel(width - 9, 140), Background);
    }

    // A curve joins two samples at least, so a single one leaves the frame and the grid as they
    // are.
    void oneSampleDrawsNoCurve()
    {
        GraphWidget widget;
        widget.DrawGraph(30, 15);
        const QImage image = render(widget);
        // This is the pixel where the sample would lie, at 260 - 30 * 4 = 140 on the frame's right
        // side.
        QCOMPARE(image.pixel(W - 10, 140), Frame);
        // Upload and download colours only in the legend's boxes.
        const QRect plot(0, 0, W, Bottom + 2);
        QCOMPARE(countInRegion(image, plot, Upload), 0);
        QCOMPARE(countInRegion(image, plot, Download), 0);
        // The legend does not depend on the samples: its box is filled completely, 9 * 9 = 81
        // pixels.
        QCOMPARE(countInRegion(image, QRect(59, 264, 9, 9), Upload), 81);
    }

    void legendOnOneOrTwoLines_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("uploadText");
        QTest::addColumn<QPoint>("downloadText");
        QTest::addColumn<QRect>("uploadBox");
        QTest::addColumn<QRect>("downloadBox");

        // The download entry moves to a second line once the plot is too
        // narrow for both: 400 pixels leave room, 200 do not.
        const QFontMetrics metrics(widgetFont());
        // The places follow from the text widths, so they are measured with the font that the
        // widget is given, not written as numbers.
        const int wu = metrics.horizontalAdvance(QStringLiteral("Upload"));
        const int wd = metrics.horizontalAdvance(QStringLiteral("Download speed"));
        const int plot = W - 90; // the plot width of the mirrored layout
        // Each box starts 11 pixels to the left of its text. The second text begins 20 pixels
        // after the end of the first: 70 + wu + 20 = wu + 90.
        QTest::newRow("one line") << "left to right" << W << QPoint(70, 273) << QPoint(wu + 90, 273)
                                  << QRect(59, 264, 9, 9) << QRect(wu + 79, 264, 9, 9);
        // The second line uses the same x and lies 13 pixels lower.
        QTest::newRow("two lines") << "left to right" << 200 << QPoint(70, 273) << QPoint(70, 286)
                                   << QRect(59, 264, 9, 9) << QRect(59, 277, 9, 9);
        // Mirrored, the box stands to the right of its text with a gap of 2 pixels: the upload
        // text begins at plot - wu - 2 and its box at plot.
        QTest::newRow("one line, mirrored")
            << "right to left" << W << QPoint(plot - wu - 2, 273) << QPoint(plot - wu - wd - 17, 273)
            << QRect(plot, 265, 9, 9) << QRect(plot - wu - 15, 265, 9, 9);
        // A widget 200 pixels wide has a mirrored plot of 200 - 90 = 110. The second line is 11
        // pixels lower here, not 13.
        QTest::newRow("two lines, mirrored")
            << "right to left" << 200 << QPoint(110 - wu - 2, 273) << QPoint(110 - wd - 2, 284)
            << QRect(110, 265, 9, 9) << QRect(110, 276, 9, 9);
    }

    void legendOnOneOrTwoLines()
    {
        QFETCH(QString, layout);
        QFETCH(int, width);
        QFETCH(QPoint, uploadText);
        QFETCH(QPoint, downloadText);
        QFETCH(QRect, uploadBox);
        QFETCH(QRect, downloadBox);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);

        GraphWidget widget;
        widget.setFont(widgetFont());
        widget.resize(width, H);
        QImage image(width, H, QImage::Format_RGB32);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // A full count of 81 fixes both the place and the size of a box: one pixel off and some of
        // the 81 would have another colour.
        QCOMPARE(countInRegion(image, uploadBox, Upload), 81);
        QCOMPARE(countInRegion(image, downloadBox, Download), 81);

        // The reference keeps its width of 400 even when the widget is 200 wide; only the text
        // areas inside the widget are compared.
        const QImage expected = reference([&](QPainter& p) {
            p.setFont(widgetFont());
            p.drawText(uploadText, QStringLiteral("Upload"));
            p.drawText(downloadText, QStringLiteral("Download speed"));
        });
        const QFontMetrics metrics(widgetFont());
        // The area a text covers, cut to the widget and to the rows below the frame: the font's
        // ascent may reach up to the frame, which the reference lacks.
        const auto place = [&](const QPoint& at, const QString& text) {
            return QRect(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height())
                .intersected(QRect(0, Bottom + 1, width, H - Bottom - 1));
        };
        QVERIFY(sameInRegion(image, expected, place(uploadText, QStringLiteral("Upload"))));
        QVERIFY(sameInRegion(image, expected, place(downloadText, QStringLiteral("Download speed"))));
    }

    // --- the kept picture: moved by each sample, always the full drawing

    void movedPictureIsTheFullDrawing_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("historyLimit");
        QTest::addColumn<bool>("resetShown");
        for (const char* layout : {"left to right", "right to left"}) {
            const QString name = QString::fromLatin1(layout);
            // At 300 pixels the plot is 220 wide, or 210 mirrored, so 400 samples reach beyond it.
            // The limit of 120 in the next row makes the curve end inside the plot, and that end
            // has to move along as the oldest samples drop out.
            QTest::newRow(qPrintable(name + ", history wider than the plot"))
                << name << QSize(300, 200) << 400 << false;
            QTest::newRow(qPrintable(name + ", history narrower than the plot"))
                << name << QSize(300, 200) << 120 << false;
            QTest::newRow(qPrintable(name + ", with the reset button"))
                << name << QSize(W, H) << 500 << true;
        }
    }

    // Feeds a long trace and, after each paint, compares the widget's picture with a full drawing
    // of the same state. It also counts how often the picture could be moved, since a graph that
    // drew everything anew each time would pass the comparison as well.
    void movedPictureIsTheFullDrawing()
    {
        QFETCH(QString, layout);
        QFETCH(QSize, size);
        QFETCH(int, historyLimit);
        QFETCH(bool, resetShown);
        configure(resetShown);
        QApplication::setLayoutDirection(rightToLeft(layout) ? Qt::RightToLeft : Qt::LeftToRight);
        GraphWidget widget;
        GraphWidgetTestAccess access(&widget);
        // Set before the first paint and the first sample, as it replaces the history.
        access.setHistoryLimit(historyLimit);

        // A wandering trace with flat stretches, steep jumps, zeros and the
        // top of the scale; once the scale grows, and now and then several
        // samples arrive between two paints.
        const auto speed = [](int i, int seed) {
            // A pseudo-random value from 0 up to 1 that depends only on i and the seed, so a
            // failure comes back at the same sample in each run.
            const double noise = std::fmod(std::fabs(std::sin((i + seed) * 12.9898) * 43758.5453), 1.0);
            if ((i + seed) % 37 < 4)
                return 20.0;
            if ((i + seed) % 29 == 0)
                return 0.0;
            if ((i + seed) % 41 == 0)
                return 60.0;
            // Speeds are held within 0 and 60, so this trace by itself does not change the scale;
            // only the single sample of 61.5 does.
            return qBound(0.0, 30 + 20 * std::sin(i / (7.0 + seed)) + 24 * (noise - 0.5), 60.0);
        };
        int scrolled = 0;
        int drawnAnew = 0;
        // The first paint builds the background before the count starts.
        render(widget, size);
        for (int i = 0; i < historyLimit + 60; ++i) {
            // Before every fiftieth paint four samples arrive, so the picture has to move by four
            // columns at once.
            const int burst = i % 50 == 49 ? 4 : 1;
            for (int k = 0; k < burst; ++k)
                widget.DrawGraph(speed(i * 4 + k, 0), speed(i * 4 + k, 3));
            if (i == historyLimit / 2)
                widget.DrawGraph(61.5, 10); // a new scale: everything is drawn anew
            // Asked before the paint, because painting brings the picture up to date and leaves
            // nothing to move.
            const bool scrolls = access.nextPaintScrolls();
            (scrolls ? scrolled : drawnAnew) += 1;
            const QImage image = render(widget, size);
            if (image != access.drawnInFull()) {
                // Finds the first pixel that differs, row by row from the top, since its place
                // tells more than the bare fact of a difference.
                QString where;
                const QImage full = access.drawnInFull();
                for (int y = 0; y < image.height() && where.isEmpty(); ++y)
                    for (int x = 0; x < image.width() && where.isEmpty(); ++x)
                        if (image.pixel(x, y) != full.pixel(x, y))
                            where = QStringLiteral("%1,%2").arg(x).arg(y);
                QFAIL(qPrintable(QStringLiteral("sample %1 (%2): the picture differs at %3")
                                     .arg(i)
                                     .arg(scrolls ? "moved" : "drawn anew", where)));
            }
        }
        // Only the new scale is drawn anew (and the paint after the reset
        // button took its width); every other sample moves the picture.
        QCOMPARE(drawnAnew, resetShown ? 2 : 1);
        // Each pass of the loop is counted once in one of the two, so no paint has escaped the
        // check above.
        QCOMPARE(scrolled + drawnAnew, historyLimit + 60);
    }

    void checksOnlyWhileOnTheScreen()
    {
        configure(true);
        // The window becomes the graph's parent and deletes it, so the graph is created with new
        // and not deleted here.
        QWidget window;
        auto* widget = new GraphWidget;
        widget->setParent(&window);
        GraphWidgetTestAccess access(widget);
        QVERIFY(access.timer().isActive()); // built: as the view starts it
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(access.timer().isActive());
        widget->hide();
        // Hiding the graph alone stops the timer although its window stays open.
        QVERIFY(!access.timer().isActive());
        widget->show();
        QVERIFY(access.timer().isActive());
        // The window goes, the graph with it; and it comes back.
        window.windowHandle()->hide();
        QVERIFY(!access.timer().isActive());
        window.show();
        // The window's return reaches the graph through events, so the check waits for it instead
        // of looking once.
        QTRY_VERIFY(access.timer().isActive());
        QCOMPARE(access.timer().interval(), 1000);
    }

    void paintsOncePerSample()
    {
        configure(true); // with the one-second timer
        GraphWidget widget;
        widget.resize(W, H);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The first paints place the reset button in its corner.
        for (const auto& sample : SampleList({{10, 20}, {12, 22}, {13, 23}})) {
            widget.DrawGraph(sample.first, sample.second);
            // Handles the pending paint before the next sample. Without it Qt would merge the
            // update requests, and several samples would share one paint.
            QCoreApplication::processEvents();
        }

        struct PaintCounter : QObject
        {
            int paints = 0;
            QRect lastRect;
            // Only watches: returning false passes the event on, so the widget still paints.
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    ++paints;
                    lastRect = static_cast<QPaintEvent*>(event)->rect();
                }
                return false;
            }
        } counter;
        // Installed after the warm-up above, so the paints of the first showing are not counted.
        widget.installEventFilter(&counter);
        GraphWidgetTestAccess access(&widget);
        for (int i = 0; i < 3; ++i) {
            // Speeds of 14 to 16 keep the scale at 60. A new scale would repaint the whole widget
            // and not just the plot.
            widget.DrawGraph(14 + i, 24);
            QCoreApplication::processEvents();
            // The timer's check: nothing else changed, so no paint of its own.
            QVERIFY(QMetaObject::invokeMethod(&widget, "refreshIfChanged"));
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 3);
        // Only the plot's columns are painted again, not the scale and the legend.
        QVERIFY(counter.lastRect.width() < W - 60);

        m_translator.texts.insert(QStringLiteral("IDS_TRENDS_SPEED"), QStringLiteral("Rate %s"));
        // Called by name through the meta-object system. If no slot of this name exists,
        // invokeMethod() returns false and the check fails at run time, not at compile time.
        QVERIFY(QMetaObject::invokeMethod(&widget, "refreshIfChanged")); // a new title: repainted
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 4);
        // The title belongs to the background, so the whole widget is repainted and not only the
        // plot's columns.
        QCOMPARE(counter.lastRect, widget.rect());
    }

    void speedsBeyondTheIntRangePaint()
    {
        GraphWidget widget;
        // Both speeds of the newest sample exceed the largest int, and converting such a double to
        // int is undefined in C++. The graph has to limit them first.
        feed(widget, SampleList({{0, 0}, {18446744073709551615.0, 3.0e9}}));
        QCOMPARE(widget.history().maxValue(), GraphSpeedHistory::HighestMaxValue);
        const QImage image = render(widget);
        // Both curves rise from 0 to the top of the plot between the last two columns.
        QCOMPARE(image.pixel(W - 11, Bottom), Download);
        // The area is the last two columns without the frame's top and bottom rows, so the count
        // proves a line between the samples and not just their end points.
        QVERIFY(countInRegion(image, QRect(W - 11, Top + 1, 2, Bottom - Top - 1), Download) > 0);
    }
};

// Widgets, fonts and the layout direction need a full QApplication, so the macro without a GUI
// would not do here.
QTEST_MAIN(TestGraphWidget)
#include "tst_graphwidget.moc"
