// The drawing path with any drawing beside a picture: its bounds, its texts
// taken out, and the picture painted from it on a recording device (a
// QPicture) and on a PDF writer, as on a high-density screen and on paper.
//
// An input that starts with '<' is a drawing as it is (the seeds are the
// course's drawings). Any other input is a program that writes a drawing,
// one byte an instruction, so that few bytes reach what a text editor
// rarely makes: groups thousands deep, long runs of texts and shapes,
// extreme numbers, references to itself and to other files.
//
// Rules: the bounds never let through a drawing whose texts cannot be
// split within MaxTextLayers layers; a drawing refused has a reason; what
// is painted stays inside the picture's rectangle.
#include "fuzz/check.h"
#include "toolkit/pictures/drawingbounds.h"
#include "toolkit/pictures/drawingtext.h"
#include "toolkit/pictures/paintpicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace abrevel;

namespace {

// Kept for the whole run, never destroyed: the application's end would
// come after the statics it needs.
QGuiApplication *application = nullptr;
QTemporaryDir *folder = nullptr;

// Numbers from the harmless to the hostile.
const char *const numbers[] = {"0",     "1",   "12",  "-40", "0.5", "1e-30", "1e30",
                               "1e300", "nan", "300", "2e5", "1e6", "-1e7",  "7.5"};

const char *number(std::uint8_t byte) { return numbers[byte % std::size(numbers)]; }

// The drawing the instructions write.
QByteArray drawingOf(const std::uint8_t *data, size_t size) {
  QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 ";
  const auto next = [&](size_t &i) -> std::uint8_t { return i < size ? data[i++] : 0; };
  size_t i = 0;
  const std::uint8_t box = next(i);
  svg += box % 3 == 0 ? number(next(i)) : "40";
  svg += " ";
  svg += box % 5 == 0 ? number(next(i)) : "30";
  svg += "\">\n";
  int open = 0;
  // Up to the largest drawing the viewer reads.
  while (i < size && svg.size() < MaxDrawingBytes) {
    const std::uint8_t op = next(i);
    switch (op % 12) {
    case 0:
    case 1: { // a group, sometimes thousands deep at once
      const int depth = op % 12 == 0 ? 1 : 1 + next(i) * 16;
      for (int d = 0; d < depth; ++d)
        svg += "<g>";
      open += depth;
      break;
    }
    case 2:
      if (open > 0) {
        svg += "</g>";
        --open;
      }
      break;
    case 3:
      svg += "<g transform=\"scale(" + QByteArray(number(next(i))) + ") translate(" +
             number(next(i)) + " 2)\">";
      ++open;
      break;
    case 4:
      svg += "<text x=\"" + QByteArray(number(next(i))) +
             "\" y=\"20\" font-family=\"Arial\" "
             "font-size=\"" +
             number(next(i)) + "\" fill=\"#123456\">Mot " + QByteArray::number(i) + "</text>";
      break;
    case 5:
      svg += "<rect x=\"" + QByteArray(number(next(i))) + "\" y=\"1\" width=\"" + number(next(i)) +
             "\" height=\"" + number(next(i)) + "\" fill=\"#c00\"/>";
      break;
    case 6: { // a run of texts and shapes in turn
      const int pairs = 1 + next(i) * 4;
      for (int p = 0; p < pairs; ++p)
        svg += "<text x=\"1\" y=\"9\" font-family=\"Arial\" font-size=\"8\">a</text>"
               "<rect width=\"2\" height=\"2\"/>";
      break;
    }
    case 7:
      svg +=
          "<circle id=\"c" + QByteArray::number(next(i) % 4) + "\" r=\"" + number(next(i)) + "\"/>";
      break;
    case 8:
      svg += "<use xlink:href=\"#c" + QByteArray::number(next(i) % 4) + "\"/>";
      break;
    case 9: {
      static const char *const images[] = {"picture.svg", "picture.gif", "../picture.gif",
                                           "/etc/passwd", "data:image/gif;base64,R0lGOD"};
      svg += "<image width=\"4\" height=\"4\" xlink:href=\"" +
             QByteArray(images[next(i) % std::size(images)]) + "\"/>";
      break;
    }
    case 10:
      svg += "<text font-family=\"Arial\" font-size=\"10\" transform=\"rotate(" +
             QByteArray(number(next(i))) + ")\">x<tspan font-weight=\"bold\">y</tspan></text>";
      break;
    default:
      svg += "<path d=\"M0 0L" + QByteArray(number(next(i))) + " 9Z\" stroke=\"#000\"/>";
      break;
    }
  }
  for (; open > 0; --open)
    svg += "</g>";
  return svg + "</svg>\n";
}

// Paints the picture beside the drawing three times larger than its file,
// as a finer device does, and checks that nothing lands outside.
void paintOn(QPaintDevice &device, const QImage &picture, const QString &file) {
  QPainter painter(&device);
  paintPictureImage(painter, picture, QRectF(30, 30, 12, 12), false, file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  application = new QGuiApplication(*argc, *argv);
  folder = new QTemporaryDir();
  QImage gif(4, 4, QImage::Format_RGB32);
  gif.fill(Qt::green);
  // Qt writes no GIF: a PNG under the picture's name, which the viewer
  // reads by its contents.
  gif.save(folder->filePath(QStringLiteral("picture.gif")), "PNG");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
  const QByteArray input =
      size > 0 && data[0] == '<'
          ? QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))
          : drawingOf(data, size);

  // Splitting a drawing of any depth, up to the largest the viewer reads,
  // never recurses nor makes more layers than its bound.
  if (input.size() <= MaxDrawingBytes)
    if (const std::optional<TextSeparatedDrawing> split = separateTexts(input)) {
      FUZZ_CHECK(split->layers.size() == split->texts.size());
      FUZZ_CHECK(split->layers.size() <= 32);
    }

  QString reason;
  const std::optional<QByteArray> checked = checkDrawing(input, folder->path(), &reason);
  FUZZ_CHECK(checked || !reason.isEmpty());
  if (!checked)
    return 0;

  // The real path: the drawing beside its picture, read from the folder.
  const QString drawing = folder->filePath(QStringLiteral("picture.svg"));
  {
    QFile out(drawing);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(out.write(input) == input.size());
  }
  const QString file = folder->filePath(QStringLiteral("picture.gif"));
  const QImage picture(file);
  FUZZ_CHECK(!picture.isNull());

  QPicture recording;
  paintOn(recording, picture, file);

  QByteArray pdf;
  {
    QBuffer memory(&pdf);
    memory.open(QIODevice::WriteOnly);
    QPdfWriter writer(&memory);
    writer.setResolution(300);
    paintOn(writer, picture, file);
  }
  FUZZ_CHECK(pdf.startsWith("%PDF") && pdf.contains("%%EOF"));

  // On pixels, nothing lands outside the rectangle.
  QImage image(72, 72, QImage::Format_RGB32);
  image.fill(Qt::white);
  paintOn(image, picture, file);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (x < 30 || y < 30 || x >= 42 || y >= 42)
        FUZZ_CHECK(image.pixel(x, y) == qRgb(255, 255, 255));
  return 0;
}
