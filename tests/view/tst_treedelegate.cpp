// The navigation tree's delegate: it draws every row as QItemDelegate does,
// pixel for pixel, in both layout directions and through later changes of
// text, font, selection and width, while it shapes a row's text only when
// that text changed.
#include "GridDelegateLayout.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// What the tree drew before its rows kept their texts: QItemDelegate
// without the focus frame.
class ReferenceDelegate : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect&) const override
    {
        if (painter && (option.state & QStyle::State_HasFocus))
            painter->setPen(QPen(Qt::white, 0));
    }
};

// A tree set up as the view's, with a caption and rows under it.
class Tree
{
public:
    Tree(QAbstractItemDelegate* delegate, Qt::LayoutDirection direction, const QStringList& texts)
    {
        m_tree.setLayoutDirection(direction);
        m_tree.setHeaderHidden(true);
        m_tree.setUniformRowHeights(true);
        m_tree.setRootIsDecorated(false);
        m_tree.setTextElideMode(Qt::ElideNone);
        m_tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_tree.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        delegate->setParent(&m_tree);
        m_tree.setItemDelegate(delegate);
        auto* caption = new QTreeWidgetItem(&m_tree, QStringList(texts.first()));
        for (int i = 1; i < texts.size(); ++i)
            new QTreeWidgetItem(caption, QStringList(texts.at(i)));
        caption->setExpanded(true);
        m_tree.resize(320, 140);
        m_tree.show();
    }

    QTreeWidget& widget() { return m_tree; }
    QTreeWidgetItem* row(int i) { return i == 0 ? m_tree.topLevelItem(0) : m_tree.topLevelItem(0)->child(i - 1); }

    QImage render()
    {
        QImage image(m_tree.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        m_tree.render(&image);
        return image;
    }

private:
    QTreeWidget m_tree;
};

// The same tree drawn by both delegates.
class Pair
{
public:
    Pair(Qt::LayoutDirection direction, const QStringList& texts)
        : m_delegate(new GridDelegateLayout)
        , m_kept(m_delegate, direction, texts)
        , m_reference(new ReferenceDelegate, direction, texts)
    {
    }

    template <typename Change>
    void change(Change change)
    {
        change(m_kept);
        change(m_reference);
    }

    bool drawnAlike(QImage* kept = nullptr)
    {
        const QImage image = m_kept.render();
        if (kept)
            *kept = image;
        return image == m_reference.render();
    }

    GridDelegateLayout* delegate() const { return m_delegate; }
    Tree& kept() { return m_kept; }

private:
    GridDelegateLayout* m_delegate;
    Tree m_kept;
    Tree m_reference;
};

QStringList latinTexts()
{
    return {QStringLiteral("Dial-up Transfer"), QStringLiteral("Duration: 01:23:45"),
            QStringLiteral("Speed: 12.34 KB/s"), QStringLiteral("Volume: 7.05 GB"), QStringLiteral("Limit: 80 %.")};
}

QStringList arabicTexts()
{
    return {QStringLiteral("نقل الاتصال الهاتفي"), QStringLiteral("المدة: 01:23:45"),
            QStringLiteral("السرعة: 12.34 ك.بايت/ث"), QStringLiteral("الحجم: 7.05 ج.بايت"), QStringLiteral("الحد: 80 %.")};
}

int textPixels(const QImage& image, const QWidget& widget)
{
    const QRgb text = widget.palette().color(QPalette::Text).rgb();
    int pixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            pixels += image.pixel(x, y) == text ? 1 : 0;
    }
    return pixels;
}

} // namespace

class TestTreeDelegate : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsQItemDelegate_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("left to right") << int(Qt::LeftToRight) << latinTexts();
        QTest::newRow("right to left") << int(Qt::RightToLeft) << arabicTexts();
        QTest::newRow("latin, mirrored") << int(Qt::RightToLeft) << latinTexts();
        QTest::newRow("arabic, left to right") << int(Qt::LeftToRight) << arabicTexts();
    }

    void drawsAsQItemDelegate()
    {
        QFETCH(int, direction);
        QFETCH(QStringList, texts);
        Pair pair(Qt::LayoutDirection(direction), texts);
        QImage drawn;
        QVERIFY(pair.drawnAlike(&drawn));
        // The rows drew their texts in the palette's text colour.
        QVERIFY(textPixels(drawn, pair.kept().widget()) > 100);

        // New figures, then one of them back: kept layouts and new ones.
        pair.change([](Tree& tree) { tree.row(2)->setText(0, tree.row(2)->text(0) + QStringLiteral("9")); });
        QVERIFY(pair.drawnAlike());
        pair.change([&texts](Tree& tree) { tree.row(2)->setText(0, texts.at(2)); });
        QVERIFY(pair.drawnAlike());

        // A selected row, with the focus, in the active and the inactive palette.
        pair.change([](Tree& tree) {
            tree.widget().setCurrentItem(tree.row(3));
            tree.row(3)->setSelected(true);
        });
        QVERIFY(pair.drawnAlike());
        pair.change([](Tree& tree) { tree.widget().setEnabled(false); });
        QVERIFY(pair.drawnAlike());
        pair.change([](Tree& tree) { tree.widget().setEnabled(true); });

        // A font and an alignment of a row's own.
        pair.change([](Tree& tree) {
            QFont bold = tree.widget().font();
            bold.setBold(true);
            tree.row(1)->setFont(0, bold);
            tree.row(3)->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        });
        QVERIFY(pair.drawnAlike());

        // Another column width; then one too narrow for the texts, which
        // QItemDelegate clips.
        pair.change([](Tree& tree) { tree.widget().setColumnWidth(0, 260); });
        QVERIFY(pair.drawnAlike());
        pair.change([](Tree& tree) { tree.widget().setColumnWidth(0, 90); });
        QVERIFY(pair.drawnAlike());

        // Texts that are not one line are QItemDelegate's own.
        pair.change([](Tree& tree) {
            tree.widget().setColumnWidth(0, 300);
            tree.row(2)->setText(0, QStringLiteral("two\nlines"));
            tree.row(3)->setText(0, QString());
        });
        QVERIFY(pair.drawnAlike());
    }

    void shapesOnlyChangedTexts()
    {
        Pair pair(Qt::LeftToRight, latinTexts());
        GridDelegateLayout* delegate = pair.delegate();
        pair.kept().render();
        const int first = delegate->textLayouts();
        QCOMPARE(first, latinTexts().size());

        // Painted again, as when the window is uncovered: nothing is shaped.
        pair.kept().render();
        QCOMPARE(delegate->textLayouts(), first);
        // A selection and another width need no shaping either.
        pair.kept().widget().setCurrentItem(pair.kept().row(2));
        pair.kept().widget().setColumnWidth(0, 250);
        pair.kept().render();
        QCOMPARE(delegate->textLayouts(), first);

        // One new figure is shaped once.
        pair.kept().row(2)->setText(0, QStringLiteral("Speed: 12.35 KB/s"));
        pair.kept().render();
        QCOMPARE(delegate->textLayouts(), first + 1);
        // So is a new direction for every row.
        pair.kept().widget().setLayoutDirection(Qt::RightToLeft);
        pair.kept().render();
        QCOMPARE(delegate->textLayouts(), first + 1 + latinTexts().size());
    }
};

QTEST_MAIN(TestTreeDelegate)
#include "tst_treedelegate.moc"
