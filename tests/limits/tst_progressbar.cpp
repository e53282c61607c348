// The usage-limit progress bar: how much of it is filled, its border colour
// from the skin image, and a partial repaint.
#include "EventCounter.h"
#include "LcProgressBar.h"
#include "ViewFixture.h"

#include <QImage>

using namespace ViewFixture;

namespace {

// An opaque colour unlike the white, gray, black and transparent pixels met here, so a compared
// pixel shows plainly whether the fill reached it.
const QColor Fill(40, 90, 200);

// The bar painted into an image; pixels outside `region` stay transparent.
QImage paint(LcProgressBar& bar, const QRegion& region = QRegion())
{
    // The format needs an alpha channel: partialRepaintKeepsTheWholeBarsGeometry() tells unpainted
    // pixels by their transparency.
    QImage image(bar.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without this the pixels outside the region would
    // be random.
    image.fill(Qt::transparent);
    // An empty region stands for the whole bar, so a caller cannot ask for a paint of nothing.
    const QRegion exposed = region.isEmpty() ? QRegion(bar.rect()) : region;
    // render() moves the region's corner to the offset given.
    bar.render(&image, exposed.boundingRect().topLeft(), exposed);
    return image;
}

} // namespace

// Painting tests build a Tree before the bar, because the border colour comes from the image at
// the tree's skinPath(). Pixels are checked through paint() without showing a window; only
// repaintsOnlyWhatChanged() needs a shown bar, since it counts real paint events.
class TestProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyAndBlack()
    {
        LcProgressBar bar;
        QVERIFY(bar.barText().isEmpty());
        // An invalid QColor, as the default constructor makes it, would not compare equal: the bar
        // has to start with a real, opaque black.
        QCOMPARE(bar.barColor(), QColor(0, 0, 0, 255));
        QCOMPARE(double(bar.barValue()), 0.0);
        QCOMPARE(double(bar.barMaximum()), 0.0);
    }

    void filledWidth_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("filled"); // of a bar 228 pixels wide

        QTest::newRow("empty") << 0.0 << 100.0 << 0.0;
        // 228 * 50 / 100 = 114.
        QTest::newRow("half") << 50.0 << 100.0 << 114.0;
        QTest::newRow("full") << 100.0 << 100.0 << 228.0;
        // Unclamped, 228 * 250 / 100 would give 570, far wider than the bar.
        QTest::newRow("above the maximum") << 250.0 << 100.0 << 228.0;
        // A maximum of 0 means nothing is filled; the share must not come from a division by zero.
        QTest::newRow("no maximum") << 10.0 << 0.0 << 0.0;
        // 6 GiB of 8 GiB is 0.75, and 228 * 0.75 = 171. Cut to 32 bits, the maximum would become
        // 0.
        QTest::newRow("beyond 32 bits") << 6442450944.0 << 8589934592.0 << 171.0;
    }

    void filledWidth()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(double, filled);
        // QCOMPARE allows doubles a small relative difference, so rounding in the last digits does
        // not fail a row.
        QCOMPARE(LcProgressBar::filledWidth(228, value, max), filled);
    }

    // The base class works with ints, which cannot hold byte counts such as 8589934592. It
    // therefore keeps a fixed range of 0 to 100 and gets the share as a percentage.
    void baseClassFollowsForAccessibility_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("percent");

        QTest::newRow("half") << "512.00 MB" << 536870912.0 << 1073741824.0 << 50;
        QTest::newRow("beyond 32 bits") << "6.00 GB" << 6442450944.0 << 8589934592.0 << 75;
        // 3 of 1 would be 300 percent; the value stays within the range at 100.
        QTest::newRow("above the maximum") << "3.00 GB" << 3.0 << 1.0 << 100;
        QTest::newRow("no maximum") << "0 B" << 0.0 << 0.0 << 0;
        // The percent sign must come back from text() as it is, not be taken for a format
        // placeholder.
        QTest::newRow("a percent sign in the text") << "50% used" << 1.0 << 2.0 << 50;
    }

    void baseClassFollowsForAccessibility()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(int, percent);

        LcProgressBar bar;
        QCOMPARE(bar.value(), 0);
        bar.setProgress(text, Fill, value, max);
        QCOMPARE(bar.value(), percent);
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 100);
        QCOMPARE(bar.text(), text);
        QCOMPARE(bar.barText(), text);
    }

    void paintsTheFilledShareAndTheSkinBorder()
    {
        Tree tree(configuration({}), {});
        // The expected border is the top left pixel of the skin image, read here independently of
        // the bar.
        const QColor border = QImage(tree.skinPath()).pixelColor(0, 0);
        // An image that failed to load gives an invalid colour, and the border checks below would
        // then mean nothing.
        QVERIFY(border.isValid());
        // A white skin pixel makes the border gray, as borderIsGrayWithoutASkin() shows, so it
        // could not serve as the expected colour.
        QVERIFY(border != QColor(Qt::white));

        LcProgressBar bar;
        bar.setFixedSize(228, 20);
        bar.setProgress(QString(), Fill, 300, 100); // above the maximum: full, never wider
        QImage image = paint(bar);
        // Columns 5 and 222 lie just inside the two ends, columns 0 and 227 are the outermost ones
        // that carry the border.
        QCOMPARE(image.pixelColor(5, 10), Fill);
        QCOMPARE(image.pixelColor(222, 10), Fill);
        QCOMPARE(image.pixelColor(0, 10), border);
        QCOMPARE(image.pixelColor(227, 10), border);

        bar.setProgress(QString(), Fill, 25, 100);
        image = paint(bar);
        // 228 * 25 / 100 = 57, so column 50 is filled and column 60 shows the white background.
        QCOMPARE(image.pixelColor(50, 10), Fill);
        QCOMPARE(image.pixelColor(60, 10), QColor(Qt::white));
    }

    void borderIsGrayWithoutASkin_data()
    {
        QTest::addColumn<QByteArray>("pixel"); // "" for no image
        QTest::newRow("no image") << QByteArray();
        QTest::newRow("white image") << QByteArray("white");
    }

    void borderIsGrayWithoutASkin()
    {
        QFETCH(QByteArray, pixel);
        Tree tree(configuration({}), {}, false);
        if (!pixel.isEmpty()) {
            // Dropping the last path section leaves the directory, which must exist before save()
            // can create the file.
            QDir().mkpath(tree.skinPath().section(QLatin1Char('/'), 0, -2));
            QImage white(4, 4, QImage::Format_ARGB32);
            white.fill(Qt::white);
            QVERIFY(white.save(tree.skinPath()));
        }
        LcProgressBar bar;
        bar.setFixedSize(100, 20);
        QCOMPARE(paint(bar).pixelColor(0, 10), QColor(Qt::gray));
    }

    void skinIsReadOnce()
    {
        Tree tree(configuration({}), {});
        // Taken before the file is removed, as the last comparison still needs it.
        const QColor border = QImage(tree.skinPath()).pixelColor(0, 0);
        LcProgressBar bar;
        bar.setFixedSize(100, 20);
        QCOMPARE(paint(bar).pixelColor(0, 10), border);
        // Later paints no longer look at the file.
        QVERIFY(QFile::remove(tree.skinPath()));
        QCOMPARE(paint(bar).pixelColor(0, 10), border);
    }

    void repaintsOnlyWhatChanged()
    {
        Tree tree(configuration({}), {});
        LcProgressBar bar;
        bar.setFixedSize(228, 20);
        bar.setProgress(QStringLiteral("1.00 MB"), Fill, 50, 100);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Paints still pending from show() are delivered now, before the counter is installed.
        QCoreApplication::processEvents();

        EventCounter paints(QEvent::Paint);
        bar.installEventFilter(&paints);
        // Text, colour, value and maximum are all the same as before, so no paint may follow.
        bar.setProgress(QStringLiteral("1.00 MB"), Fill, 50, 100);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        bar.setProgress(QStringLiteral("1.00 MB"), Fill, 51, 100);
        QCoreApplication::processEvents();
        // However many properties setProgress() touches, the update requests merge into one paint
        // event.
        QCOMPARE(paints.count, 1);
        QCOMPARE(bar.barValue(), 51.0L);
    }

    void partialRepaintKeepsTheWholeBarsGeometry()
    {
        Tree tree(configuration({}), {});
        LcProgressBar bar;
        bar.setFixedSize(228, 20);
        bar.setProgress(QStringLiteral("x"), Fill, 50, 100);

        // Only the right half is exposed: the fill still ends in the middle
        // of the whole bar, and no border is drawn at the exposed part's edge.
        const QImage image = paint(bar, QRegion(100, 0, 128, 20));
        QCOMPARE(image.pixelColor(50, 10), QColor(Qt::transparent));
        QCOMPARE(image.pixelColor(102, 4), Fill);
        QCOMPARE(image.pixelColor(101, 4), Fill);
        // Half of 228 ends at 114. Measured from the exposed 128 pixels, the fill would end at 100
        // + 64 = 164 and cover this column.
        QCOMPARE(image.pixelColor(120, 4), QColor(Qt::white));
        QCOMPARE(image.pixelColor(200, 4), QColor(Qt::white));
    }
};

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
