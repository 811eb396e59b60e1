// What the window shows, as opposed to what a widget would paint if asked now.
#pragma once
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace testutil {

// A widget's part of its window's backing store after the event loop ran: the pixels the window holds,
// which a repaint the widget never got leaves as they were (QWidget::grab would paint afresh).
inline QImage ShownOnScreen(QWidget* w) {
    QCoreApplication::processEvents();
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return top->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace testutil
