/*
 * Builds what the viewer window paints around the page: the button pictures, the title band
 * picture and where they go. It also gives the fitting scale, the screen names and the list a
 * reader gets. Button pictures come from files in the application folder, redrawn at the pixel
 * ratio; when a file cannot be loaded, a plain drawing takes its place. paintWindowControls lays
 * the arrows' frame and the band, with its print and close buttons, over a client image that is
 * already painted. readScreen draws the current screen on a recording canvas to collect its text,
 * and puts the page's target, scale and line back afterwards.
 */
#include "shell/windowpicture.h"

#include "content/descriptions.h"
#include "shell/titleband.h"
#include "toolkit/colors.h"
#include "toolkit/pictures/paintpicture.h"
#include "toolkit/recordingcanvas.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace abrevel {

namespace {

// Plain substitutes for button pictures missing from the application
// folder, drawn on a 32 × 32 transparent square.
void drawArrow(QPainter &p, bool pointsRight) {
  QPainterPath path;
  // Pointing right, the tip is at (29, 16) and the back edge runs at x 5 from y 4 to 28; pointing
  // left, it is mirrored to tip 3 and back 27.
  const double tip = pointsRight ? 29 : 3;
  const double back = pointsRight ? 5 : 27;
  path.moveTo(tip, 16);
  path.lineTo(back, 4);
  path.lineTo(back, 28);
  path.closeSubpath();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(path, RGB(0, 128, 128));
  p.setPen(QPen(RGB(0, 64, 64), 1));
  p.drawPath(path);
}

// Three rectangles: paper at the top from y 3, a grey body from y 12 to 24, and paper below that
// overlaps the body from y 20.
void drawPrinter(QPainter &p) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(9, 3, 14, 10);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(3, 12, 26, 12);
  p.setBrush(Qt::white);
  p.drawRect(9, 20, 14, 9);
}

void drawCloseButton(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(128, 128, 128), 1));
  p.setBrush(QColor(192, 192, 192));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(QPen(QColor(0, 0, 255), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, 10), QPointF(22, 22));
  p.drawLine(QPointF(22, 10), QPointF(10, 22));
}

// A button as a picture label shows it: the picture at the left of its
// square, centred vertically, cut to the square.
void paintButton(QPainter &painter, const QRect &square, const QImage &picture) {
  painter.save();
  painter.setClipRect(square, Qt::IntersectClip);
  // The height is taken in the picture's own pixels, so a finer picture centres like a plain one:
  // a picture 24 high in a square 32 high starts 4 below its top.
  const int height = qRound(picture.deviceIndependentSize().height());
  painter.drawImage(QPoint(square.x(), square.y() + (square.height() - height) / 2), picture);
  painter.restore();
}

} // namespace

QColor windowBackColor() { return RGB(255, 253, 227); }

QPoint arrowFramePosition(QSize client) {
  // The frame is centred across the client, and its top lies 35 pixels above the client's bottom.
  return QPoint((client.width() - ArrowFrameDesignRect.width()) / 2, client.height() - 35);
}

double fitScale(QSizeF client) {
  const double fit = std::min(client.width() / ReferenceClientSize.width(),
                              client.height() / ReferenceClientSize.height());
  // A fit up to 5% above 1 snaps to 1, so a slightly larger window draws the page at its own size:
  // a fit of 1.03 gives 1.0, while 1.05 stays 1.05.
  if (fit >= 1.0 && fit < 1.05)
    return 1.0;
  // Even a window shrunk to nothing keeps a page to draw.
  return std::max(fit, 0.05);
}

QString buttonPictureName(WindowButton button) {
  switch (button) {
  case WindowButton::Next:
    return QStringLiteral("fbas.gif");
  case WindowButton::Previous:
    return QStringLiteral("fhaut.gif");
  case WindowButton::Print:
    return QStringLiteral("imprimer.gif");
  case WindowButton::Close:
    return QStringLiteral("fermer.gif");
  }
  // Reached only for a value outside the four named buttons.
  return {};
}

QImage buttonPicture(const QString &applicationFolder, WindowButton button, double pixelRatio) {
  const QString file = withTrailingSeparator(applicationFolder) + buttonPictureName(button);
  QImage picture(file);
  if (!picture.isNull()) {
    // At ratio 1 the image is returned just as it was loaded.
    if (pixelRatio == 1.0)
      return picture;
    // Sizes round up: a 32-pixel picture at ratio 1.3 gets 42 pixels.
    QImage fine(QSize(static_cast<int>(std::ceil(picture.width() * pixelRatio)),
                      static_cast<int>(std::ceil(picture.height() * pixelRatio))),
                QImage::Format_ARGB32_Premultiplied);
    fine.setDevicePixelRatio(pixelRatio);
    fine.fill(Qt::transparent);
    QPainter p(&fine);
    scaleToPixelRatio(p, fine);
    paintPictureImage(p, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())), false, file);
    return fine;
  }
  // No file could be loaded: a ButtonSize square is drawn here instead, at the same ratio.
  picture = QImage(QSize(static_cast<int>(std::ceil(ButtonSize * pixelRatio)),
                         static_cast<int>(std::ceil(ButtonSize * pixelRatio))),
                   QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(pixelRatio);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  scaleToPixelRatio(p, picture);
  switch (button) {
  case WindowButton::Next:
    drawArrow(p, true);
    break;
  case WindowButton::Previous:
    drawArrow(p, false);
    break;
  case WindowButton::Print:
    drawPrinter(p);
    break;
  case WindowButton::Close:
    drawCloseButton(p);
    break;
  }
  return picture;
}

void attachWindowSurface(Page &page, RasterCanvas &surface, const QString &applicationFolder) {
  page.applicationFolder = applicationFolder;
  page.target = &surface;
  page.windowColour = windowBackColor(); // what keyed pictures show on screen
  surface.BackColor = windowBackColor();
  // Cls clears to the colour just set, so the surface starts on the window's background.
  surface.Cls();
}

const ScreenRow *drawScreenOnSurface(Page &page, Canvas &surface) {
  page.target = &surface;
  // The page always draws at scale 1 on the page-sized surface, and the line width follows that
  // scale.
  page.scale = 1.0f;
  surface.DrawWidth = page.scale;
  const ScreenRow *row = findScreen(page.screen);
  // An unknown screen code draws nothing and gives null, but the page's target has already
  // changed.
  if (!row)
    return nullptr;
  page.line = row->lineStart;
  callDrawer(page, row->drawer);
  return row;
}

QString screenName(std::int16_t chapter, std::int16_t screen) {
  QString name = chapterTitle(chapter);
  // An unknown screen gives only the chapter title.
  if (!findScreen(screen))
    return name;
  // number is the screen's place among the rows whose code shares its hundreds, and count is how
  // many such rows there are: codes 301, 302 and 305 with screen 302 give écran 2 sur 3.
  int number = 0, count = 0;
  for (const ScreenRow &row : screenTable()) {
    if (row.code / 100 != screen / 100)
      continue;
    ++count;
    if (row.code <= screen)
      ++number;
  }
  return name + QStringLiteral(", écran %1 sur %2").arg(number).arg(count);
}

std::vector<ReadingItem> readScreen(Page &page, QSize client) {
  ScreenText log;
  RecordingCanvas canvas(client.width(), client.height(), 96.0,
                         RecordingCanvas::Metrics::Installed);
  canvas.BackColor = windowBackColor();
  canvas.textLog = &log;
  // drawScreenOnSurface changes target, scale and line, so they are saved here and put back after
  // the recording.
  Canvas *const target = page.target;
  const float scale = page.scale;
  const std::int16_t line = page.line;
  drawScreenOnSurface(page, canvas);
  page.target = target;
  page.scale = scale;
  page.line = line;

  std::vector<ReadingItem> items;
  // The chapter title comes first, as a heading over the band's rectangle; the logged items follow
  // in the order log.items gives for the client width.
  items.push_back({ReadingItem::Heading, chapterTitle(page.chapter),
                   QRectF(0, 0, TitleBandWidth, TitleBandHeight)});
  for (ReadingItem &item : log.items(client.width())) {
    if (item.kind == ReadingItem::Picture) {
      // A picture is named by its description; a picture without one is read as Image.
      const QString description = pictureDescription(item.text);
      item.text = description.isEmpty() ? QStringLiteral("Image") : description;
    }
    items.push_back(std::move(item));
  }
  return items;
}

WindowControlPictures::WindowControlPictures(const QString &applicationFolder, double ratio)
    : pixelRatio(ratio), previous(buttonPicture(applicationFolder, WindowButton::Previous, ratio)),
      next(buttonPicture(applicationFolder, WindowButton::Next, ratio)),
      print(buttonPicture(applicationFolder, WindowButton::Print, ratio)),
      close(buttonPicture(applicationFolder, WindowButton::Close, ratio)) {}

QImage titleBandPicture(std::int16_t chapter, double pixelRatio) {
  // The band is drawn at its design size and 96 dpi, with pixelRatio device pixels per band pixel.
  RasterCanvas band(QSize(TitleBandWidth, TitleBandHeight), 96.0, pixelRatio);
  tito_Paint(band, chapter);
  return band.image();
}

void paintWindowControls(QImage &client, std::int16_t chapter, const QString &applicationFolder,
                         bool previousShown, bool nextShown) {
  // Builds the band and all four pictures afresh at the client's ratio on each call, then paints
  // through the overload below.
  const double ratio = client.devicePixelRatio();
  paintWindowControls(client, titleBandPicture(chapter, ratio),
                      WindowControlPictures(applicationFolder, ratio), previousShown, nextShown);
}

void paintWindowControls(QImage &client, const QImage &band, const WindowControlPictures &pictures,
                         bool previousShown, bool nextShown) {
  // The client's size in its own pixels: a finer image holds its ratio
  // times them, the last one cut where the ratio is not whole.
  const double ratio = client.devicePixelRatio();
  // The 1e-9 keeps an exact quotient from flooring one short: 1201 pixels at ratio 1.5 give
  // 800.67, floored to 800.
  const QSize size(static_cast<int>(std::floor(client.width() / ratio + 1e-9)),
                   static_cast<int>(std::floor(client.height() / ratio + 1e-9)));
  QPainter painter(&client);
  scaleToPixelRatio(painter, client);
  const QRect frame(arrowFramePosition(size), ArrowFrameDesignRect.size());
  // The frame is cleared to the background first, so a hidden arrow leaves the bare frame.
  painter.fillRect(frame, windowBackColor());
  painter.setClipRect(frame);
  if (previousShown)
    paintButton(painter, PreviousArrowRect.translated(frame.topLeft()), pictures.previous);
  if (nextShown)
    paintButton(painter, NextArrowRect.translated(frame.topLeft()), pictures.next);

  // This clip replaces the frame's clip; the band goes down first, so the print and close buttons
  // lie over it.
  painter.setClipRect(QRect(0, 0, TitleBandWidth, TitleBandHeight));
  painter.drawImage(0, 0, band);
  paintButton(painter, PrintButtonRect, pictures.print);
  paintButton(painter, CloseButtonRect, pictures.close);
}

} // namespace abrevel
