// Renders a window of the host to a PNG file.
#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QString>

class QWidget;

bool saveScreenshot(QWidget* widget, const QString& file, QString* error);

#endif // SCREENSHOT_H
