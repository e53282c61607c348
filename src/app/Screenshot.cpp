/*
 * Grabs a widget as a pixmap and writes it to a file, returning false with a message when there is
 * no widget, no image or no written file.
 */
#include "Screenshot.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

bool saveScreenshot(QWidget* widget, const QString& file, QString* error)
{
    if (!widget) {
        *error = QStringLiteral("There is no window to render.");
        return false;
    }
    // Layouts and pending repaints settle first.
    QCoreApplication::processEvents();
    const QPixmap image = widget->grab();
    if (image.isNull()) {
        *error = QStringLiteral("The window could not be rendered.");
        return false;
    }
    // The format is named, so the file's suffix does not choose it.
    if (!image.save(file, "PNG")) {
        *error = QStringLiteral("Cannot write the screenshot %1.").arg(file);
        return false;
    }
    return true;
}
