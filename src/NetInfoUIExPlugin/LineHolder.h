// A box of fixed height that holds one label and places it itself. The
// label's text changes with every statistics event; a new text makes a label
// ask its parent's layout for room, which lays out the whole window again.
// The holder has no layout, so the request ends here and the label is only
// repainted: its room does not depend on its text.
#ifndef LINEHOLDER_H
#define LINEHOLDER_H

#include <QWidget>

class QLabel;

class LineHolder : public QWidget
{
    Q_OBJECT

public:
    // Takes the label as its child, `height` pixels high and as wide as the
    // layout it is put in makes the holder.
    LineHolder(QLabel* label, int height, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pLabel;
};

#endif // LINEHOLDER_H
