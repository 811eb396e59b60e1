// The pictures at the left of the adjustment wizard's pages, drawn rather than stored.
#pragma once
#include <QPixmap>
#include <QSize>

class QPainter;

namespace res {

// Draws the picture of a wizard page by its resource id into the rectangle (0, 0, size): 161 welcome,
// 162 data file, 163 project header, 164 computation scheme, 165 preliminary reduction. The picture is
// drawn for kWizardPictureWidth pixels of width and at least kWizardPictureHeight of height: a taller
// size lengthens the sky above the horizon at the bottom. An unknown id gives the common background alone.
void DrawWizardPicture(QPainter& painter, int id, const QSize& size);
// The same as a pixmap.
QPixmap WizardPicture(int id, const QSize& size = QSize(150, 300));
inline constexpr int kWizardPictureWidth = 150;
inline constexpr int kWizardPictureHeight = 300;

}  // namespace res
