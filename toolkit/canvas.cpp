/*
 * Canvas draws text, lines, boxes, ellipses and pictures at a pen position held in CurrentX and
 * CurrentY, using the current Font, colours and draw settings. Text runs move X along the line,
 * Print ends the line, and shapes leave the position at their last point. Every drawing passes its
 * lowest y to inked. When textLog is set, each drawing also records its text runs, line ends and
 * pictures there.
 */
#include "toolkit/canvas.h"

#include "toolkit/errors.h"
#include "toolkit/pictures/picturefile.h"
#include "toolkit/pictures/paintpicture.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace abrevel {

// Only "Arial" and "Symbol", in any letter case, are accepted (see isKnownFontName).
bool Canvas::hasFont(const QString &name) const { return isKnownFontName(name); }

void Canvas::SetFontName(const QString &name) {
  // An unknown name throws DrawError and leaves Font.Name as it was.
  if (!hasFont(name))
    throw DrawError("no such font: " + name.toStdString());
  Font.Name = name;
}

void Canvas::PrintRun(const QString &text) {
  // The width is measured on the text as shown (Symbol text already mapped to Unicode), so the
  // advance matches the glyphs painted.
  const QString shown = displayText(Font, text);
  const double width = textWidth(Font, shown);
  // Empty text paints and logs nothing, but CurrentX still moves by the measured width.
  if (!shown.isEmpty()) {
    paintText(CurrentX, CurrentY, Font, ForeColor, shown);
    // The run's bottom edge is one line height below its top.
    inked(CurrentY + lineHeight(Font));
    if (textLog)
      textLog->addRun(QRectF(CurrentX, CurrentY, width, lineHeight(Font)), shown, textMarks,
                      Font.Size);
  }
  CurrentX += width;
}

void Canvas::Print(const QString &text) {
  PrintRun(text);
  if (textLog)
    textLog->endLine();
  // X goes back to 0, not to the margin, so callers that indent must set CurrentX again
  // (PrintLines does, for each line).
  CurrentX = 0;
  CurrentY += lineHeight(Font);
}

double Canvas::TextWidth(const QString &text) const {
  double widest = 0;
  // Each line is measured separately and the widest wins; text without a newline is a single line.
  for (const QString &line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, textWidth(Font, displayText(Font, line)));
  return widest;
}

double Canvas::TextHeight(const QString &text) const {
  // The line count is the number of newlines plus one: with a line height of 16, "a\nb" gives 32.
  return lineHeight(Font) * static_cast<double>(text.count(QLatin1Char('\n')) + 1);
}

Canvas::Pen Canvas::currentPen(const QColor &color) const {
  Pen pen;
  pen.color = color;
  // A width below 1 still draws one unit wide.
  pen.width = std::max(1.0, DrawWidth);
  // Dashes exist only for thin pens; a wider pen draws solid.
  pen.dashed = DrawStyle == 1 && DrawWidth <= 1;
  pen.mask = DrawMode == MaskPen;
  return pen;
}

void Canvas::Line(double x1, double y1, double x2, double y2, std::optional<QColor> color,
                  LineForm form) {
  const Pen pen = currentPen(color.value_or(ForeColor));
  // Half the pen width is added because the stroke reaches below its lower endpoint.
  inked(std::max(y1, y2) + pen.width / 2);
  if (form == LineForm::Line)
    paintLine(QPointF(x1, y1), QPointF(x2, y2), pen);
  else
    paintBox(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)),
                    QPointF(std::max(x1, x2), std::max(y1, y2))),
             pen, form == LineForm::FilledBox);
  CurrentX = x2;
  CurrentY = y2;
}

void Canvas::Circle(double x, double y, double r, std::optional<QColor> color, double aspect) {
  // An aspect of 1 or less flattens the ellipse vertically, and one above 1 narrows it
  // horizontally: r = 10 with aspect 0.5 gives rx 10, ry 5, and aspect 2 gives rx 5, ry 10.
  const double rx = aspect <= 1 ? r : r / aspect;
  const double ry = aspect <= 1 ? r * aspect : r;
  std::optional<QColor> fill;
  // FillStyle 0 fills with FillColor; any other value draws the outline only.
  if (FillStyle == 0)
    fill = FillColor;
  const Pen pen = currentPen(color.value_or(ForeColor));
  paintEllipse(QPointF(x, y), std::abs(rx), std::abs(ry), pen, fill);
  inked(y + std::abs(ry) + pen.width / 2);
  CurrentX = x;
  CurrentY = y;
}

void Canvas::PaintPicture(const Picture &picture, double x, double y) {
  if (picture.isNull())
    throw DrawError("no picture to paint");
  // The natural size is the picture's pixel size times PixelsPerScreenPixel.
  const double k = PixelsPerScreenPixel();
  PaintPicture(picture, x, y, picture.Width() * k, picture.Height() * k);
}

void Canvas::PaintPicture(const Picture &picture, double x, double y, double w, double h) {
  if (picture.isNull())
    throw DrawError("no picture to paint");
  // A negative width mirrors the picture: x = 100, w = -40 gives a target from 60, 40 wide.
  const bool mirrored = w < 0;
  const QRectF target = mirrored ? QRectF(x + w, y, -w, h) : QRectF(x, y, w, h);
  paintImage(picture.image(), target.normalized(), mirrored, picture.source());
  inked(target.normalized().bottom());
  if (textLog)
    textLog->addPicture(picture.source().isEmpty() ? pictureOrigin(picture.image()).source
                                                   : picture.source(),
                        target.normalized());
}

void Canvas::DrawTransparent(const QImage &image, double x, double y, const QString &source) {
  if (image.isNull())
    throw DrawError("no image to draw");
  paintTransparent(image, QPointF(x, y));
  inked(y + image.height());
  if (textLog)
    textLog->addPicture(source.isEmpty() ? pictureOrigin(image).source : source,
                        QRectF(x, y, image.width(), image.height()));
}

void Canvas::Cls() {
  // Clearing to BackColor also homes the position to (0, 0).
  clear(BackColor);
  CurrentX = 0;
  CurrentY = 0;
}

} // namespace abrevel
