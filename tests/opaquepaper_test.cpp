// Paper without transparency: a printer's filter chain turns a page that
// holds anything partly transparent into one picture, so every printed page
// paints opaque colours only, and looks as it would with the transparency.
#include "shell/printing.h"
#include "tests/pdfcheck.h"
#include "tests/sheettest.h"
#include "toolkit/pictures/opaquedrawing.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStringList>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace abrevel;
using abrevel::pdfcheck::transparencyIn;

namespace {

// Shapes partly transparent over other shapes, as pictures' drawings have
// them: a prism over the beam it bends on a dark ground, a tray of water
// over nothing (the picture's ground shows), a half-transparent line, a
// veil over a picture, a gradient fading out, and a whole group at half
// opacity.
const char *const Drawing =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" )svg"
    R"svg(width="120" height="80" viewBox="0 0 120 80">)svg"
    R"svg(<defs><linearGradient id="fade" x1="0" y1="0" x2="1" y2="0">)svg"
    R"svg(<stop offset="0" stop-color="#c00000" stop-opacity="1"/>)svg"
    R"svg(<stop offset="1" stop-color="#c00000" stop-opacity="0.2"/></linearGradient></defs>)svg"
    R"svg(<rect x="2" y="2" width="70" height="50" rx="4" fill="#1e2533"/>)svg"
    R"svg(<path d="M 6 24 L 66 30" stroke="#f4f4f4" stroke-width="2" fill="none"/>)svg"
    R"svg(<circle cx="36" cy="27" r="4" fill="#ffe9a8"/>)svg"
    R"svg(<path d="M 36 6 L 60 46 L 12 46 Z" fill="#9cc8e8" fill-opacity="0.35" )svg"
    R"svg(stroke="#cfe6f7" stroke-width="1.2"/>)svg"
    R"svg(<rect x="78" y="8" width="36" height="20" fill="#a8d0e8" fill-opacity="0.7"/>)svg"
    R"svg(<path d="M 76 40 L 116 40" stroke="#0050c8" stroke-width="3" stroke-opacity="0.5"/>)svg"
    R"svg(<rect x="78" y="48" width="36" height="12" fill="url(#fade)"/>)svg"
    R"svg(<g opacity="0.5"><rect x="8" y="58" width="40" height="16" fill="#107010"/></g>)svg"
    R"svg(</svg>)svg";

// The channel differences of two images of one size: the share of pixels
// that differ by more than the given levels in some channel.
double shareDifferingBy(const QImage &a, const QImage &b, int levels) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      differing += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))}) > levels;
    }
  return static_cast<double>(differing) / (x.width() * x.height());
}

QImage rendered(bool opaque, const QColor &ground, double scale) {
  QSvgRenderer drawing{QByteArray(Drawing)};
  QImage image(QSize(120, 80) * scale, QImage::Format_RGB32);
  image.fill(ground);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  const QRectF target(0, 0, 120, 80);
  if (opaque)
    renderOpaque(drawing, painter, target, ground);
  else
    drawing.render(&painter, target);
  return image;
}

} // namespace

// Painted opaque, the drawing looks as it does with its transparency: the
// beam shows through the prism, the ground through the tray, the picture's
// line and the dark ground through the thin line, on a white ground and on
// a coloured one, but for the antialiased edges of the shapes cut out.
TEST(OpaqueDrawing, LooksAsTheTransparentDrawingDoes) {
  for (const QColor &ground : {QColor(Qt::white), QColor(255, 240, 200)}) {
    SCOPED_TRACE(ground.name().toStdString());
    const QImage expected = rendered(false, ground, 4);
    const QImage opaque = rendered(true, ground, 4);
    EXPECT_LT(shareDifferingBy(opaque, expected, 3), 0.02);
    EXPECT_LT(shareDifferingBy(opaque, expected, 40), 0.002);
    // The beam inside the prism is there, seen through it.
    const QRgb inPrism = opaque.pixel(QPoint(36, 35) * 4);
    const QRgb beamInPrism = opaque.pixel(QPointF(QPointF(28, 26.2) * 4).toPoint());
    EXPECT_GT(qRed(beamInPrism), qRed(inPrism) + 60);
  }
}

// And it brings nothing transparent onto a PDF page.
TEST(OpaqueDrawing, PutsNothingTransparentOnAPdfPage) {
  QTemporaryDir dir;
  for (const bool opaque : {false, true}) {
    const QString file = dir.filePath(opaque ? "opaque.pdf" : "plain.pdf");
    {
      QPdfWriter pdf(file);
      QPainter painter(&pdf);
      QSvgRenderer drawing{QByteArray(Drawing)};
      const QRectF target(100, 100, 1200, 800);
      if (opaque)
        renderOpaque(drawing, painter, target, Qt::white);
      else
        drawing.render(&painter, target);
    }
    const QStringList found = transparencyIn(file);
    if (opaque)
      EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
    else
      EXPECT_FALSE(found.isEmpty()); // the check sees what it looks for
  }
}

// Every chapter printed, as the print button prints it: no page holds
// anything transparent, so that each reaches a printer as text and shapes.
TEST(PrintedPdf, NoPrintedPageHoldsTransparency) {
  QTemporaryDir dir;
  for (int chapter = 1; chapter <= CourseChapters; ++chapter) {
    SCOPED_TRACE(chapter);
    const QString pdf = dir.filePath(QStringLiteral("ch%1.pdf").arg(chapter));
    QString error;
    ASSERT_TRUE(printChapterToPdf(ABREVEL_APP_DIR, chapter, pdf, &error)) << error.toStdString();
    const QStringList found = transparencyIn(pdf);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
  }
}

// A picture with a key (transparent where the key was) drawn on paper over
// a coloured panel: the panel shows through the key, the picture elsewhere,
// and the page holds no soft mask, the key being cut out by a clip.
TEST(OpaqueDrawing, AKeyedPictureIsCutOutWithoutASoftMask) {
  QImage picture(40, 20, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter(&picture).fillRect(QRect(0, 0, 20, 20), QColor(200, 0, 0)); // the left half
  QTemporaryDir dir;
  const QString file = dir.filePath("keyed.pdf");
  {
    QPdfWriter pdf(file);
    pdf.setResolution(72);
    pdf.setPageMargins(QMarginsF());
    QPainter painter(&pdf);
    painter.fillRect(QRectF(0, 0, 400, 200), QColor(0, 0, 200));
    drawImageWithoutSoftMask(painter, QRectF(0, 0, 400, 200), picture);
  }
  const QStringList found = transparencyIn(file);
  EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm", {"-png", "-r", "72", "-singlefile", file});
  ASSERT_TRUE(pdftoppm.waitForFinished(30000));
  const QImage page = QImage::fromData(pdftoppm.readAllStandardOutput(), "PNG");
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixelColor(100, 100), QColor(200, 0, 0));
  EXPECT_EQ(page.pixelColor(300, 100), QColor(0, 0, 200));
}
