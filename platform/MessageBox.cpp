#include "MessageBox.h"

#include "ModalRunner.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace bresk {

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                       QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    const QString title = caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
    QMessageBox box(icon, title, text, buttons, parent);
    const int r = RunModal(box);
    const auto pressed = static_cast<QMessageBox::StandardButton>(r);
    if (buttons.testFlag(pressed) && pressed != QMessageBox::NoButton) return pressed;
    if (buttons.testFlag(QMessageBox::Cancel)) return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No)) return QMessageBox::No;
    return QMessageBox::Ok;
}

}  // namespace bresk
