#include "toolkit/pictures/picturecontrols.h"

#include "toolkit/errors.h"
#include "toolkit/pictures/paintpicture.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <list>
#include <vector>

namespace abrevel {

namespace {

// What a picture holds of a file: its own file, or the origin its image
// carries.
PictureOrigin originOf(const abrevel::Picture &picture) {
  return picture.source().isEmpty() ? pictureOrigin(picture.image())
                                    : fileOrigin(picture.source(), picture.image());
}

// The origin of a keyed copy of a picture brought to the given size: the
// key colour no longer shows.
PictureOrigin keyedOrigin(const abrevel::Picture &picture, QSize size) {
  PictureOrigin origin = originOf(picture);
  if (origin.ground == keyColour())
    origin.ground.reset();
  if (picture.Width() > 0)
    origin.enlarged *= static_cast<double>(size.width()) / picture.Width();
  return origin;
}

} // namespace

QColor keyColour() { return QColor(255, 255, 255); }

namespace {

// A pixel light enough to be taken for the page it was drawn on.
bool nearWhite(QRgb pixel) {
  return qRed(pixel) >= 240 && qGreen(pixel) >= 240 && qBlue(pixel) >= 240;
}

int lightest(QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}); }

// A pixel drawn over white, as a premultiplied pixel of coverage `alpha`
// that gives it back exactly when laid over white again. The coverage is
// raised where needed so that no channel goes below zero.
QRgb overWhite(QRgb pixel, int alpha) {
  alpha = std::clamp(alpha, 255 - lightest(pixel), 255);
  const int lift = 255 - alpha;
  return qRgba(qRed(pixel) - lift, qGreen(pixel) - lift, qBlue(pixel) - lift, alpha);
}

} // namespace

namespace {

// A premultiplied pixel laid over white with the painter's rounding of
// x × a / 255.
QRgb onWhite(QRgb pixel) {
  const int alpha = qAlpha(pixel);
  if (alpha == 255)
    return pixel;
  if (pixel == 0)
    return 0xFFFFFFFFu;
  const int t = 255 * (255 - alpha);
  const int lift = (t + (t >> 8) + 0x80) >> 8;
  return qRgb(std::min(255, qRed(pixel) + lift), std::min(255, qGreen(pixel) + lift),
              std::min(255, qBlue(pixel) + lift));
}

// The picture as it would lie on white paper, in one pass over its pixels:
// what a file or an earlier keying already left transparent, in part or
// whole, is laid on white, so that keying a keyed image gives it back
// unchanged.
QImage onWhitePaper(const QImage &image) {
  QImage out(image.size(), QImage::Format_RGB32);
  const QImage::Format format = image.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    out.fill(keyColour());
    QPainter paper(&out);
    paper.drawImage(0, 0, image);
    return out;
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      switch (format) {
      case QImage::Format_RGB32:
        to[x] = from[x] | 0xFF000000u;
        break;
      case QImage::Format_ARGB32:
        to[x] = onWhite(qPremultiply(from[x]));
        break;
      default:
        to[x] = onWhite(from[x]);
        break;
      }
    }
  }
  return out;
}

// The keyed images made lately, by the image they were made from (its
// cache key, which changes with its pixels), most recent first, within a
// budget of memory. A keyed image is also found by its own key: keying it
// again gives it back.
struct Keyed {
  qint64 from;
  QImage keyed;
};
std::list<Keyed> keyedLately;
constexpr qsizetype KeyedBudget = 8 * 1024 * 1024;
constexpr std::ptrdiff_t KeyedMost = 32;

QImage makeKeyedImage(const QImage &image);

} // namespace

QImage keyedImage(const QImage &image) {
  if (image.isNull())
    return makeKeyedImage(image);
  const qint64 from = image.cacheKey();
  for (auto it = keyedLately.begin(); it != keyedLately.end(); ++it)
    if (it->from == from) {
      keyedLately.splice(keyedLately.begin(), keyedLately, it);
      return keyedLately.front().keyed;
    }
  QImage keyed = makeKeyedImage(image);
  keyedLately.push_front({from, keyed});
  keyedLately.push_front({keyed.cacheKey(), keyed});
  qsizetype bytes = 0;
  for (auto it = keyedLately.begin(); it != keyedLately.end();) {
    bytes += it->keyed.sizeInBytes();
    const std::ptrdiff_t place = std::distance(keyedLately.begin(), it);
    it = place > 1 && (bytes > KeyedBudget || place >= KeyedMost) ? keyedLately.erase(it)
                                                                  : std::next(it);
  }
  return keyed;
}

namespace {

QImage makeKeyedImage(const QImage &image) {
  QImage out = onWhitePaper(image);
  const QRgb key = keyColour().rgb();
  const int width = out.width(), height = out.height();
  const auto isKey = [&](QRgb pixel) { return (pixel | 0xFF000000u) == key; };

  // The pixels in a frame one pixel wide, white, so that every pixel has
  // its eight neighbours without a test of the picture's edges: a white
  // neighbour is never the darkest one, and the frame is no page.
  const qsizetype across = width + 2;
  const auto index = [&](int x, int y) { return (y + 1) * across + x + 1; };
  std::vector<QRgb> pixels(static_cast<size_t>(across * (height + 2)), 0xFFFFFFFFu);
  std::vector<char> light(pixels.size(), 0), page(pixels.size(), 0);
  std::vector<unsigned char> lightness(pixels.size(), 255);
  for (int y = 0; y < height; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(out.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const qsizetype i = index(x, y);
      pixels[i] = line[x] | 0xFF000000u;
      light[i] = isKey(line[x]) || nearWhite(line[x]);
      lightness[i] = static_cast<unsigned char>(lightest(line[x]));
    }
  }

  // The page: the key, and the near-white pixels it reaches (or the edge of
  // the picture reaches) through other near-white pixels. These are where
  // the drawing was laid on white paper, anti-aliased edges and pale
  // margins included, and they must show whatever lies beneath instead.
  const QSize size = out.size();
  out = QImage();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const qsizetype i = index(x, y);
      if (light[i] && (isKey(pixels[i]) || x == 0 || y == 0 || x == width - 1 || y == height - 1))
        page[i] = 1;
    }
  // From there the page spreads through the near-white pixels beside it.
  std::vector<qsizetype> pending;
  const auto spread = [&](qsizetype i) {
    for (const qsizetype next : {i - 1, i + 1, i - across, i + across})
      if (light[next] && !page[next]) {
        page[next] = 1;
        pending.push_back(next);
      }
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (page[index(x, y)])
        spread(index(x, y));
  while (!pending.empty()) {
    const qsizetype i = pending.back();
    pending.pop_back();
    spread(i);
  }

  QImage keyed(size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const qsizetype i = index(x, y);
      const QRgb pixel = pixels[i];
      if (isKey(pixel)) {
        line[x] = 0;
      } else if (page[i]) {
        // Paper tinted by the drawing: only what differs from white stays.
        line[x] = overWhite(pixel, 0);
      } else {
        // A pixel touching the page is the drawing's edge, a blend of the
        // colour beside it with white: its coverage is how far it has gone
        // from white towards the darkest neighbour off the page.
        bool edge = false;
        for (const qsizetype row : {i - across, i, i + across})
          edge = edge || page[row - 1] || page[row] || page[row + 1];
        if (!edge) {
          line[x] = pixel;
          continue;
        }
        QRgb ink = pixel;
        int inkLightness = lightness[i];
        for (const qsizetype row : {i - across, i, i + across})
          for (const qsizetype next : {row - 1, row, row + 1})
            if (!page[next] && lightness[next] < inkLightness) {
              ink = pixels[next];
              inkLightness = lightness[next];
            }
        // The channel in which the ink stands furthest from white measures
        // the coverage best.
        int channel = qRed(ink), value = qRed(pixel);
        if (qGreen(ink) < channel)
          channel = qGreen(ink), value = qGreen(pixel);
        if (qBlue(ink) < channel)
          channel = qBlue(ink), value = qBlue(pixel);
        const int coverage =
            channel >= 255 ? 255 : ((255 - value) * 255 + (255 - channel) / 2) / (255 - channel);
        line[x] = overWhite(pixel, coverage);
      }
    }
  }
  return keyed;
}

} // namespace

void ImageControl::setPicture(abrevel::Picture picture) {
  if (!picture.isNull())
    m_size = QSize(picture.Width(), picture.Height());
  m_picture = std::move(picture);
}

void ImageList::Add(const abrevel::Picture &picture) {
  if (picture.isNull())
    throw DrawError("no picture to add to the image list");
  if (m_images.empty())
    m_size = QSize(picture.Width(), picture.Height());
  // Images of another size are brought to the list's size.
  QImage image = picture.image();
  if (image.size() != m_size)
    image = image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_images.push_back(keyedImage(image));
  setPictureOrigin(m_images.back(), keyedOrigin(picture, m_size));
}

QImage ImageList::Transparent(int index) const {
  if (index < 1 || index > Count())
    throw DrawError("no such image in the image list");
  return m_images[static_cast<size_t>(index - 1)];
}

PictureBuffer::PictureBuffer(int width, int height)
    : m_image(QSize(width, height), QImage::Format_RGB32) {
  m_image.fill(m_back);
}

void PictureBuffer::resize(int width, int height) {
  m_image = QImage(QSize(std::max(width, 0), std::max(height, 0)), QImage::Format_RGB32);
  m_image.fill(m_back);
  m_blank = true;
}

void PictureBuffer::setBackColor(const QColor &color) {
  m_back = color;
  Cls();
}

void PictureBuffer::Cls() {
  m_image.fill(m_back);
  setPictureOrigin(m_image, PictureOrigin());
  m_blank = true;
}

void PictureBuffer::holdOrigin(PictureOrigin origin, bool wholeBuffer) {
  // Only a blank buffer that one picture covers whole holds that picture;
  // anything drawn beside or over it makes the buffer a composition.
  if (!m_blank || !wholeBuffer)
    origin = PictureOrigin();
  if (origin.known() && !origin.ground)
    origin.ground = m_back; // the buffer shows where the picture is clear
  setPictureOrigin(m_image, origin);
  m_blank = false;
}

void PictureBuffer::drawTransparent(const QImage &image, int x, int y) {
  holdOrigin(pictureOrigin(image), x == 0 && y == 0 && image.size() == m_image.size());
  // A keyed image (premultiplied) is laid into the buffer pixel by pixel,
  // exactly as the painter would lay it, but in one pass here rather than
  // handed out to the painter's threads. Any other image goes to the
  // painter.
  if (layOver(m_image, image, x, y))
    return;
  QPainter p(&m_image);
  p.drawImage(QPoint(x, y), image);
}

bool layOver(QImage &under, const QImage &image, int x, int y) {
  const bool opaque = image.format() == QImage::Format_RGB32;
  if (under.format() != QImage::Format_RGB32 ||
      (!opaque && image.format() != QImage::Format_ARGB32_Premultiplied))
    return false;
  const QRect area = QRect(QPoint(x, y), image.size()).intersected(under.rect());
  for (int row = area.top(); row <= area.bottom(); ++row) {
    const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(row - y));
    auto *to = reinterpret_cast<QRgb *>(under.scanLine(row));
    for (int column = area.left(); column <= area.right(); ++column) {
      const QRgb pixel = from[column - x];
      const int alpha = qAlpha(pixel);
      if (opaque) {
        to[column] = pixel | 0xFF000000u;
      } else if (alpha == 255) {
        to[column] = pixel;
      } else if (alpha != 0) {
        // Source over with the painter's rounding of x × a / 255.
        const QRgb beneath = to[column];
        const auto over = [alpha](int source, int beneath) {
          const int t = beneath * (255 - alpha);
          return std::min(255, source + ((t + (t >> 8) + 0x80) >> 8));
        };
        to[column] = qRgb(over(qRed(pixel), qRed(beneath)), over(qGreen(pixel), qGreen(beneath)),
                          over(qBlue(pixel), qBlue(beneath)));
      }
    }
  }
  return true;
}

void PictureBuffer::paintStretched(const abrevel::Picture &picture, int x, int y, int w, int h) {
  if (picture.isNull())
    throw DrawError("no picture to paint");
  PictureOrigin origin = originOf(picture);
  origin.mirrored = origin.mirrored != (w < 0);
  origin.enlarged *= static_cast<double>(std::abs(w)) / picture.Width();
  holdOrigin(origin, y == 0 && h == m_image.height() && std::abs(w) == m_image.width() &&
                         x == (w < 0 ? m_image.width() : 0));
  QPainter p(&m_image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // QPainter draws nothing into a rectangle of negative width: the mirrored
  // copy is the picture turned left to right, drawn from x + w to x.
  if (w < 0)
    p.drawImage(QRect(x + w, y, -w, h), picture.image().mirrored(true, false));
  else
    p.drawImage(QRect(x, y, w, h), picture.image());
}

} // namespace abrevel
