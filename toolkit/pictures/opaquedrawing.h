// A drawing painted on paper without transparency.
//
// A printer's filter chain turns a whole page into one picture when the
// page holds anything partly transparent (a PDF's fill or stroke opacity, a
// soft mask): its text is no longer text and its lines lose their edges.
// The drawings of pictures fill a few shapes with partial opacity (a prism
// over the beam it bends, a tray of water). On paper, each such shape is
// painted instead in the opaque colour it shows over what lies beneath it,
// and what it covers of the shapes drawn before it is painted again over
// it, cut to its outline, in the colours they show through it: the page
// looks the same, and every colour on it is opaque.
#pragma once

#include <QColor>

class QImage;
class QPainter;
class QRectF;
class QSvgRenderer;

namespace abrevel {

// Renders the drawing over target as drawing.render(&painter, target)
// does, every colour made opaque. beneath is what shows where the drawing
// itself draws nothing under a partly transparent shape: the picture's
// ground, or the paper.
void renderOpaque(QSvgRenderer &drawing, QPainter &painter, const QRectF &target,
                  const QColor &beneath);

// Draws an image stretched over target as drawImage does, but without a
// soft mask: where the image is more than half transparent (a picture's
// key) the page shows through a clip cut to its pixels, elsewhere the image
// is painted in the opaque colours it shows over white paper.
void drawImageWithoutSoftMask(QPainter &painter, const QRectF &target, const QImage &image);

} // namespace abrevel
