// Damaged and hostile drawings beside the pictures: every drawing stays in
// its picture's rectangle, one beyond its bounds is refused with a reason
// and its picture's file is painted instead, on screen and on paper, and
// the texts of a huge drawing are split without recursion and in bounded
// layers.
#include "toolkit/pictures/drawingbounds.h"
#include "toolkit/pictures/drawingtext.h"
#include "toolkit/pictures/paintpicture.h"

#include "tests/sheettest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace abrevel;
using abrevel::sheettest::popplerOutput;

namespace {

QByteArray svgOf(const QByteArray &body, const QByteArray &viewBox = "0 0 40 30") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
         viewBox + "\">" + body + "</svg>";
}

QByteArray repeated(const QByteArray &piece, int times) {
  QByteArray out;
  out.reserve(piece.size() * times);
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

QByteArray nested(int depth, const QByteArray &inside = "<rect width=\"4\" height=\"4\"/>") {
  return repeated("<g>", depth) + inside + repeated("</g>", depth);
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder with one picture, picture.bmp (plain green, 40 × 30), and the
// given drawing beside it.
struct PictureFolder {
  QTemporaryDir dir;
  QString picture;
  explicit PictureFolder(const QByteArray &drawing) {
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    picture = dir.filePath(QStringLiteral("picture.bmp"));
    green.save(picture);
    writeFile(dir.filePath(QStringLiteral("picture.svg")), drawing);
  }
};

} // namespace

// The course's own drawings are within the bounds, and come back as they
// are.
TEST(DrawingBounds, TheCoursesDrawingsAreWithinThem) {
  const QDir app(QStringLiteral(ABREVEL_APP_DIR));
  const QStringList drawings = app.entryList({"*.svg"}, QDir::Files);
  ASSERT_GT(drawings.size(), 30);
  for (const QString &name : drawings) {
    QFile file(app.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QString reason;
    const std::optional<QByteArray> checked = checkDrawing(svg, app.path(), &reason);
    ASSERT_TRUE(checked) << name.toStdString() << ": " << reason.toStdString();
    EXPECT_EQ(*checked, svg) << name.toStdString();
  }
}

// Each drawing beyond one bound is refused, with a French reason saying
// which.
TEST(DrawingBounds, EachBoundRefusesWithItsReason) {
  QTemporaryDir dir;
  QImage dot(2, 2, QImage::Format_RGB32);
  dot.fill(Qt::red);
  ASSERT_TRUE(dot.save(dir.filePath("dot.png"), "PNG"));
  ASSERT_TRUE(dot.save(dir.filePath("disguised.gif"), "PNG")); // read by its contents
  ASSERT_TRUE(writeFile(dir.filePath("drawing.svg"), svgOf("<rect width=\"1\" height=\"1\"/>")));
  ASSERT_TRUE(writeFile(dir.filePath("drawing.gif"), svgOf("<rect width=\"1\" height=\"1\"/>")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), dir.filePath("outside.gif")));
  const struct {
    const char *what;
    QByteArray svg;
    const char *reason; // a part of it
  } cases[] = {
      {"groups 13 000 deep", svgOf(nested(13000)), "imbriqués"},
      {"33 elements deep", svgOf(nested(31)), "imbriqués"}, // the root, 31 groups, a shape
      {"60 000 elements", svgOf(repeated("<g/>", 60000)), "éléments"},
      {"a view box of 1e-30", svgOf("<rect width=\"1e-30\" height=\"1\"/>", "0 0 1e-30 1e-30"),
       "boîte de vue"},
      {"no view box nor size", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>",
       "boîte de vue"},
      {"a scale of 1e30", svgOf("<g transform=\"scale(1e30)\"><rect width=\"4\"/></g>"), "1e30"},
      {"scales of 3 nested three times",
       svgOf(nested(3, "<rect width=\"4\"/>").replace("<g>", "<g transform=\"scale(3)\">")),
       "transformation"},
      {"a font size of 1e300",
       svgOf("<text font-family=\"Arial\" font-size=\"1e300\" y=\"9\">A</text>"), "1e300"},
      {"a font size in a style", svgOf("<text style=\"font-size:3e9px\" y=\"9\">A</text>"), "3e9"},
      {"a coordinate far beyond its box", svgOf("<rect x=\"-9e5\" width=\"1\" height=\"1\"/>"),
       "9e5"},
      {"not a number", svgOf("<rect width=\"nan\" height=\"1e999\"/>"), "1e999"},
      {"a transform in a style", svgOf("<g style=\"transform:scale(9)\"><rect/></g>"), "style"},
      {"a style sheet of 300 rules", svgOf("<style>" + repeated(".a{fill:#000}", 300) + "</style>"),
       "règles"},
      {"an image naming the drawing itself", svgOf("<image xlink:href=\"drawing.svg\"/>"),
       "GIF, BMP"},
      {"an image naming a drawing under a picture's name",
       svgOf("<image xlink:href=\"drawing.gif\"/>"), "GIF, BMP"},
      {"an image by an absolute path",
       svgOf("<image xlink:href=\"" + QFile::encodeName(dir.filePath("dot.png")) + "\"/>"),
       "hors du dossier"},
      {"an image in the parent folder", svgOf("<image xlink:href=\"../dot.png\"/>"),
       "hors du dossier"},
      {"an image as data", svgOf("<image xlink:href=\"data:image/png;base64,iVBO\"/>"),
       "hors du dossier"},
      {"an image linked out of the folder", svgOf("<image xlink:href=\"outside.gif\"/>"),
       "absente"},
      {"uses of uses nine deep",
       svgOf("<defs><circle id=\"c0\" r=\"2\"/>" +
             [] {
               QByteArray chain;
               for (int i = 1; i <= 9; ++i)
                 chain += "<g id=\"c" + QByteArray::number(i) + "\"><use xlink:href=\"#c" +
                          QByteArray::number(i - 1) + "\"/></g>";
               return chain;
             }() +
             "</defs><use xlink:href=\"#c9\"/>"),
       "chaîne de plus de 8"},
      {"a use of its own group", svgOf("<g id=\"loop\"><use xlink:href=\"#loop\"/></g>"),
       "en boucle"},
      {"two uses of each other",
       svgOf("<defs><g id=\"a\"><use xlink:href=\"#b\"/></g><g id=\"b\"><use "
             "xlink:href=\"#a\"/></g></defs><circle r=\"1\"/>"),
       "en boucle"},
      {"uses repeating six times over, seven deep",
       svgOf("<defs><rect id=\"r0\" width=\"1\"/>" +
             [] {
               QByteArray levels;
               for (int i = 1; i <= 7; ++i)
                 levels +=
                     "<g id=\"r" + QByteArray::number(i) + "\">" +
                     repeated("<use xlink:href=\"#r" + QByteArray::number(i - 1) + "\"/>", 6) +
                     "</g>";
               return levels;
             }() +
             "</defs><use xlink:href=\"#r7\"/>"),
       "éléments"},
      {"uses enlarging each other",
       svgOf("<defs><rect id=\"r\" width=\"1\"/><g id=\"g\"><use xlink:href=\"#r\" "
             "transform=\"scale(4)\"/></g></defs><use xlink:href=\"#g\" "
             "transform=\"scale(4)\"/>"),
       "transformation"},
      {"a use of another file", svgOf("<use xlink:href=\"other.svg#c\"/>"), "hors du dessin"},
      {"a use repeating too much",
       svgOf("<defs><g id=\"many\">" + repeated("<rect/>", 30000) +
             "</g></defs><use xlink:href=\"#many\"/><use xlink:href=\"#many\"/>"),
       "éléments"},
      {"a gradient chain",
       svgOf("<linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\" "
             "xlink:href=\"#a\"/><rect fill=\"url(#a)\"/>"),
       "renvoie lui-même"},
      {"not a drawing", "<html><body/></html>", "SVG"},
      {"malformed", "<svg viewBox=\"0 0 4 4\"><g></svg>", "mal formé"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QString reason;
    EXPECT_FALSE(checkDrawing(c.svg, dir.path(), &reason));
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
  }

  // A file larger than the bound is refused before it is read whole.
  QFile large(dir.filePath("large.svg"));
  ASSERT_TRUE(large.open(QIODevice::WriteOnly));
  ASSERT_TRUE(large.resize(MaxDrawingBytes + 1));
  large.close();
  QString reason;
  EXPECT_FALSE(readDrawing(large.fileName(), &reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("1 Mio"))) << reason.toStdString();

  // Within the bounds: an image of the folder, named by its absolute path
  // for the renderer; a colour that reads like a huge number; deep enough.
  const std::optional<QByteArray> checked =
      checkDrawing(svgOf("<image width=\"4\" height=\"4\" xlink:href=\"dot.png\"/>"
                         "<rect fill=\"#1e3000\" width=\"40\" height=\"1\"/>" +
                         nested(30)),
                   dir.path(), &reason);
  ASSERT_TRUE(checked) << reason.toStdString();
  EXPECT_TRUE(checked->contains(QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/dot.png"))
      << checked->constData();
}

// A drawing larger than its view box is cut at its picture's rectangle, on
// a finer screen and on paper; a drawing beyond the bounds leaves the
// picture's own file painted, and is told once.
TEST(DrawingBounds, DrawingsStayInTheirRectangle) {
  const QRectF target(40, 30, 80, 60); // the 40 × 30 picture, twice as fine
  for (const bool hostile : {false, true}) {
    SCOPED_TRACE(hostile ? "beyond the bounds" : "a huge red rectangle");
    const QByteArray body = "<rect x=\"-3000\" y=\"-3000\" width=\"6000\" height=\"6000\" "
                            "fill=\"#FF0000\"/>";
    PictureFolder folder(svgOf(hostile ? nested(40, body) : body));
    static QStringList told;
    told.clear();
    setDrawingComplaint([](const QString &drawing, const QString &reason) {
      told.append(QFileInfo(drawing).fileName() + QStringLiteral(": ") + reason);
    });
    const QImage picture(folder.picture);

    QImage screen(160, 120, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
      QPainter p(&screen);
      paintPictureImage(p, picture, target, false, folder.picture);
    }
    const QString pdf = folder.dir.filePath("page.pdf");
    {
      QPdfWriter writer(pdf);
      writer.setResolution(96);
      // 160 × 120 pixels at 96 dpi.
      writer.setPageSize(
          QPageSize(QSizeF(120, 90), QPageSize::Point, QString(), QPageSize::ExactMatch));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter p(&writer);
      paintPictureImage(p, picture, target, false, folder.picture);
    }
    popplerOutput("pdftoppm",
                  {"-r", "96", "-singlefile", "-png", pdf, folder.dir.filePath("paper")});
    const QImage paper =
        QImage(folder.dir.filePath("paper.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(paper.isNull());

    for (const QImage &surface : {screen, paper}) {
      const QRgb inside = surface.pixel(80, 60);
      EXPECT_EQ(inside, hostile ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
      for (const QPoint outside : {QPoint(38, 60), QPoint(80, 28), QPoint(122, 60), QPoint(80, 92),
                                   QPoint(2, 2), QPoint(150, 110)})
        EXPECT_EQ(surface.pixel(outside), qRgb(255, 255, 255))
            << outside.x() << ", " << outside.y();
    }
    if (hostile) {
      ASSERT_EQ(told.size(), 2); // once per painting: the command line says it once
      EXPECT_TRUE(told[0].startsWith(QStringLiteral("picture.svg: plus de 32 éléments")))
          << told[0].toStdString();
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }
    setDrawingComplaint(nullptr);
  }
}

// Splitting texts out of a drawing holds its groups in a list, not on the
// stack, and makes at most 32 layers however many texts and shapes take
// turns: each part of the drawing is copied a bounded number of times.
TEST(DrawingBounds, TextsAreSplitWithoutRecursionInBoundedLayers) {
  const QByteArray text = "<text x=\"1\" y=\"9\" font-family=\"Arial\" font-size=\"8\">a</text>";
  const std::optional<TextSeparatedDrawing> deep = separateTexts(svgOf(nested(100000, text)));
  ASSERT_TRUE(deep);
  ASSERT_EQ(deep->texts.size(), 1);
  EXPECT_EQ(deep->texts[0].size(), 1);

  for (const int pairs : {5000, 10000}) {
    SCOPED_TRACE(pairs);
    const QByteArray svg = svgOf(repeated(text + "<rect width=\"2\" height=\"2\"/>", pairs));
    const std::optional<TextSeparatedDrawing> split = separateTexts(svg);
    ASSERT_TRUE(split);
    ASSERT_EQ(split->layers.size(), 32);
    qsizetype taken = 0, written = 0;
    for (const QList<SvgTextRun> &texts : split->texts)
      taken += texts.size();
    for (const QByteArray &layer : split->layers)
      written += layer.size();
    EXPECT_EQ(taken, 31); // the texts of the first 31 runs; the rest stay drawn
    EXPECT_LT(written, 3 * svg.size());
    // Every text still drawn, taken out or left in a layer.
    EXPECT_EQ(split->layers.last().count("<text"), pairs - 31);
  }
}

// A drawing is parsed once for as long as its file's bytes stay the same:
// one rewritten in place, even to the same size, shows at the next paint,
// and one rewritten beyond the bounds leaves the picture's file painted.
TEST(DrawingBounds, ARewrittenDrawingShowsAtTheNextPaint) {
  const auto filled = [](const char *colour) {
    return svgOf(QByteArray("<rect width=\"40\" height=\"30\" fill=\"") + colour + "\"/>");
  };
  PictureFolder folder(filled("#FF0000"));
  const QString drawing = folder.dir.filePath(QStringLiteral("picture.svg"));
  setDrawingComplaint(nullptr);
  const QImage picture(folder.picture);
  const auto paintedCentre = [&] {
    QImage screen(80, 60, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter p(&screen);
    paintPictureImage(p, picture, QRectF(0, 0, 80, 60), false, folder.picture);
    p.end();
    return screen.pixel(40, 30);
  };
  EXPECT_EQ(paintedCentre(), qRgb(255, 0, 0));
  EXPECT_EQ(paintedCentre(), qRgb(255, 0, 0));
  ASSERT_EQ(filled("#0000FF").size(), filled("#FF0000").size());
  ASSERT_TRUE(writeFile(drawing, filled("#0000FF")));
  EXPECT_EQ(paintedCentre(), qRgb(0, 0, 255));
  ASSERT_TRUE(writeFile(drawing, svgOf(nested(40))));
  EXPECT_EQ(paintedCentre(), qRgb(0, 255, 0)); // the picture's own green file
  ASSERT_TRUE(QFile::remove(drawing));
  EXPECT_EQ(paintedCentre(), qRgb(0, 255, 0));
}
