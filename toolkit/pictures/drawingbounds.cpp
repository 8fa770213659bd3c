#include "toolkit/pictures/drawingbounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QList>
#include <QSet>
#include <QTransform>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace abrevel {

namespace {

// Puts at most 40 characters of a text between French quotation marks, for the French messages of
// refusal.
QString quoted(QStringView text) { return QStringLiteral("« %1 »").arg(text.left(40).toString()); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The first number of the text out of bounds (not finite, or beyond
// limit), or nothing. A colour or a fragment (#...) is not a number.
std::optional<QString> numberBeyond(QStringView text, double limit) {
  const qsizetype n = text.size();
  // Reads a null QChar past the end, which is neither a digit, a point nor an exponent mark, so
  // lookahead needs no bounds checks.
  const auto at = [&](qsizetype i) { return i < n ? text[i] : QChar(); };
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text[i];
    // A '#' and the name after it are skipped whole, so neither the colour "#ff0000" nor the
    // fragment "#a1e5" is read as a number.
    if (c == QLatin1Char('#')) {
      ++i;
      while (i < n && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('-') ||
                       text[i] == QLatin1Char('_')))
        ++i;
      continue;
    }
    const bool sign = c == QLatin1Char('+') || c == QLatin1Char('-');
    qsizetype j = sign ? i + 1 : i;
    // A number starts with an optional sign, then a digit or a point followed by a digit: "-.5"
    // starts one, while "-x" and "." do not.
    const bool starts = isDigit(at(j)) || (at(j) == QLatin1Char('.') && isDigit(at(j + 1)));
    // Any other character is passed one at a time, so in "x100" the "x" is skipped and "100" is
    // read.
    if (!starts) {
      ++i;
      continue;
    }
    while (isDigit(at(j)))
      ++j;
    if (at(j) == QLatin1Char('.')) {
      ++j;
      while (isDigit(at(j)))
        ++j;
    }
    // An 'e' counts as an exponent only when digits follow: in "2em" the number is "2", and in
    // "1e-3" it is the whole of "1e-3".
    if (at(j) == QLatin1Char('e') || at(j) == QLatin1Char('E')) {
      qsizetype k = j + 1;
      if (at(k) == QLatin1Char('+') || at(k) == QLatin1Char('-'))
        ++k;
      if (isDigit(at(k))) {
        while (isDigit(at(k)))
          ++k;
        j = k;
      }
    }
    const QStringView number = text.mid(i, j - i);
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A number too long to read is beyond any bound.
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
      return number.toString();
    // Scanning resumes just after the number, so "10-20" is read as "10" and then "-20".
    i = j;
  }
  return std::nullopt;
}

// A transform list as the renderer reads it; nothing for a form it does not
// know.
std::optional<QTransform> transformOf(QStringView text) {
  // Starts from the identity; each function of the list is added to what the list has built so
  // far.
  QTransform transform;
  qsizetype i = 0;
  const qsizetype n = text.size();
  const auto skipSeparators = [&] {
    while (i < n && (text[i].isSpace() || text[i] == QLatin1Char(',')))
      ++i;
  };
  skipSeparators();
  while (i < n) {
    qsizetype start = i;
    while (i < n && text[i].isLetter())
      ++i;
    const QStringView name = text.mid(start, i - start);
    while (i < n && text[i].isSpace())
      ++i;
    // A name without an opening parenthesis, or no name at all, ends the reading with nothing.
    if (i >= n || text[i] != QLatin1Char('('))
      return std::nullopt;
    const qsizetype close = text.indexOf(QLatin1Char(')'), i);
    if (close < 0)
      return std::nullopt;
    QList<double> a;
    QString arguments = text.mid(i + 1, close - i - 1).toString();
    arguments.replace(QLatin1Char(','), QLatin1Char(' '));
    // Commas count as spaces, so "1,2" and "1 2" give the same arguments; any argument that does
    // not read as a finite number refuses the whole list.
    for (const QString &part : arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      bool ok = false;
      a.append(part.toDouble(&ok));
      if (!ok || !std::isfinite(a.last()))
        return std::nullopt;
    }
    i = close + 1;
    const qsizetype count = a.size();
    // Each function accepts only its own argument counts: "scale(2)" scales both axes by 2, and
    // "translate(5)" moves along x only.
    if (name == QLatin1String("translate") && (count == 1 || count == 2))
      transform.translate(a[0], count == 2 ? a[1] : 0);
    else if (name == QLatin1String("scale") && (count == 1 || count == 2))
      transform.scale(a[0], count == 2 ? a[1] : a[0]);
    else if (name == QLatin1String("rotate") && count == 1)
      transform.rotate(a[0]);
    else if (name == QLatin1String("rotate") && count == 3)
      transform.translate(a[1], a[2]).rotate(a[0]).translate(-a[1], -a[2]);
    else if (name == QLatin1String("skewX") && count == 1)
      transform.shear(std::tan(qDegreesToRadians(a[0])), 0);
    else if (name == QLatin1String("skewY") && count == 1)
      transform.shear(0, std::tan(qDegreesToRadians(a[0])));
    else if (name == QLatin1String("matrix") && count == 6)
      transform = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]) * transform;
    else
      return std::nullopt;
    skipSeparators();
  }
  return transform;
}

// How much a transform enlarges at most, along either axis.
double enlargement(const QTransform &t) {
  // Adds the absolute terms of the linear part for each output axis, a bound on how much either
  // coordinate can grow: scale(2,3) gives 3, and rotate(45) gives about 1.414.
  return std::max(std::abs(t.m11()) + std::abs(t.m21()), std::abs(t.m12()) + std::abs(t.m22()));
}

bool isReference(QStringView name) {
  return name == QLatin1String("xlink:href") || name == QLatin1String("href");
}

// A number of a size or a view box, with the units the renderer reads.
std::optional<double> length(QStringView text) {
  // A two-letter unit is only removed, not converted, so "10mm" reads as 10; a percentage does not
  // read at all.
  QStringView value = text.trimmed();
  for (const char *unit : {"px", "pt", "mm", "cm", "in", "pc"})
    if (value.endsWith(QLatin1String(unit))) {
      value.chop(2);
      break;
    }
  bool ok = false;
  const double n = value.toDouble(&ok);
  return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// Checks a drawing in one streaming pass and keeps what the later steps need. That is the reach of
// numbers, the elements named by id, the <use> elements and other references, the style text and
// the image files. It holds a reference to the drawing's bytes, so it must not outlive them.
class Checker {
public:
  Checker(const QByteArray &svg, const QString &folder) : svg(svg), folder(folder) {}

  std::optional<QByteArray> run(QString *reason) {
    // When the check fails, the reason set by refuse is handed back, if the caller asked for it.
    if (!check()) {
      if (reason)
        *reason = why;
      return std::nullopt;
    }
    // A drawing without images comes back byte for byte; only one with images is written again.
    if (images.isEmpty())
      return svg;
    return withImagesAbsolute();
  }

private:
  struct Open {
    QTransform transform;    // from its user units to the drawing's
    int firstInside = 0;     // the number of the first element inside it
    QString id;              // its id, when it has one
    bool references = false; // it or an element inside it refers to another
    double enlarges = 1;     // the most an element inside it is enlarged
    QList<int> uses;         // the <use> elements inside it
  };
  struct Named {
    int elements = 0; // it and the elements inside it
    bool references = false;
    double enlarges = 1;
    QList<int> uses;
  };
  struct Use {
    // enlarges is -1 until check() reaches the <use> element's own transform and fills it in.
    QString id;
    double enlarges = 1;
  };
  // What an element repeated by a <use> draws, with the <use> elements
  // inside it followed.
  struct Repeated {
    qint64 elements = 0;
    double enlarges = 1;
    int chain = 0; // the most <use> elements followed one after the other
  };

  // Returns false so that a check can end with "return refuse(...)".
  bool refuse(const QString &reason) {
    why = reason;
    return false;
  }

  bool check() {
    QXmlStreamReader xml(svg);
    xml.setNamespaceProcessing(false);
    QList<Open> open;
    int elements = 0;
    bool inStyle = false;
    while (!xml.atEnd()) {
      const QXmlStreamReader::TokenType token = xml.readNext();
      if (token == QXmlStreamReader::StartElement) {
        // Every start element counts, at any depth, toward the bound on elements.
        if (++elements > MaxDrawingElements)
          return refuse(QStringLiteral("plus de %1 éléments").arg(MaxDrawingElements));
        if (open.size() + 1 > MaxDrawingDepth)
          return refuse(QStringLiteral("plus de %1 éléments imbriqués les uns dans les autres")
                            .arg(MaxDrawingDepth));
        const QXmlStreamAttributes attributes = xml.attributes();
        // The root must be <svg>, and its view box sets the reach before its own attributes are
        // checked.
        if (open.isEmpty()) {
          if (xml.name() != QLatin1String("svg"))
            return refuse(QStringLiteral("ce n'est pas un dessin SVG"));
          if (!viewBoxOf(attributes))
            return false;
        } else if (xml.name() == QLatin1String("svg") ||
                   attributes.hasAttribute(QLatin1String("viewBox"))) {
          return refuse(QStringLiteral("une boîte de vue à l'intérieur du dessin"));
        }
        Open element;
        // A child starts from its parent's whole transform; attributesWithin then puts its own
        // transform in front.
        element.transform = open.isEmpty() ? QTransform() : open.last().transform;
        // The element's own number: at its end, elements - firstInside + 1 counts it and
        // everything inside it, so element 5 closing after 6, 7 and 8 counts 4.
        element.firstInside = elements;
        if (!attributesWithin(xml.name(), attributes, element))
          return false;
        // The <use> reference just added by attributesWithin still has -1; it takes this element's
        // enlargement, and its index goes up to every ancestor with the element's uses.
        if (xml.name() == QLatin1String("use") && !uses.isEmpty() && uses.last().enlarges < 0) {
          uses.last().enlarges = element.enlarges;
          element.uses.append(static_cast<int>(uses.size() - 1));
        }
        if (!open.isEmpty())
          open.last().enlarges = std::max(open.last().enlarges, element.enlarges);
        inStyle = xml.name() == QLatin1String("style");
        open.append(element);
      } else if (token == QXmlStreamReader::EndElement) {
        if (open.isEmpty())
          break;
        const Open element = open.takeLast();
        inStyle = false;
        // An id is recorded only at the element's end, once everything inside it is counted; a
        // later element with the same id replaces it.
        if (!element.id.isEmpty())
          named.insert(element.id, Named{elements - element.firstInside + 1, element.references,
                                         element.enlarges, element.uses});
        if (!open.isEmpty()) {
          // A parent takes on what is inside it: whether anything refers elsewhere, the largest
          // enlargement, and the <use> elements.
          open.last().references = open.last().references || element.references;
          open.last().enlarges = std::max(open.last().enlarges, element.enlarges);
          open.last().uses += element.uses;
        }
      } else if (token == QXmlStreamReader::Characters && inStyle) {
        style += xml.text();
      }
    }
    // readNext stops at the first error, so a malformed drawing ends the loop and is refused here.
    if (xml.hasError())
      return refuse(QStringLiteral("dessin mal formé (ligne %1)").arg(xml.lineNumber()));
    // The number of opening braces stands for the number of style rules.
    if (style.count(QLatin1Char('{')) > MaxStyleRules)
      return refuse(QStringLiteral("plus de %1 règles de style").arg(MaxStyleRules));
    // The style text is checked only after the parse, once all of it is collected from every
    // <style> element.
    if (style.contains(QLatin1String("transform")) || style.contains(QLatin1String("@import")))
      return refuse(QStringLiteral("une transformation ou une importation dans un style"));
    if (const std::optional<QString> number = numberBeyond(style, reach))
      return refuse(QStringLiteral("nombre hors limites %1").arg(quoted(*number)));
    // Any other reference names an element that refers to nothing.
    for (const QString &id : references) {
      const auto found = named.constFind(id);
      // A target that refers elsewhere, itself or by an element inside it, is refused, so these
      // references lead one step at most; an id that names nothing is let pass here.
      if (found != named.cend() && found->references)
        return refuse(QStringLiteral("renvoi %1 vers un élément qui renvoie lui-même ailleurs")
                          .arg(quoted(id)));
    }
    // What the <use> elements repeat, counted and enlarged with what they
    // repeat in turn.
    qint64 drawn = elements;
    for (const Use &use : uses) {
      const std::optional<Repeated> repeated = repeatedBy(use.id, 0);
      if (!repeated)
        return false;
      if (repeated->chain >= MaxReferenceChain)
        return refuse(QStringLiteral("renvois en chaîne de plus de %1 à partir de %2")
                          .arg(MaxReferenceChain)
                          .arg(quoted(use.id)));
      drawn += repeated->elements;
      if (drawn > MaxDrawingElements)
        return refuse(QStringLiteral("plus de %1 éléments").arg(MaxDrawingElements));
      // The enlargement where the <use> stands, multiplied by the largest one inside what it
      // repeats.
      if (use.enlarges * repeated->enlarges > MaxDrawingScale)
        return refuse(QStringLiteral("transformation hors limites"));
    }
    return true;
  }

  // What the element id draws where a <use> repeats it, chain is the
  // number of <use> elements that led to it.
  std::optional<Repeated> repeatedBy(const QString &id, int chain) {
    // Results are kept by id, so an element repeated many times is counted once.
    if (const auto known = repeats.constFind(id); known != repeats.cend())
      return *known;
    const auto found = named.constFind(id);
    if (found == named.cend()) {
      refuse(QStringLiteral("renvoi %1 vers un élément absent").arg(quoted(id)));
      return std::nullopt;
    }
    // following holds the ids on the chain now being followed: A repeating B, which repeats A,
    // finds A there and is refused.
    if (chain >= MaxReferenceChain || following.contains(id)) {
      refuse(QStringLiteral("renvois en boucle ou en chaîne de plus de %1 à partir de %2")
                 .arg(MaxReferenceChain)
                 .arg(quoted(id)));
      return std::nullopt;
    }
    following.insert(id);
    // Starts from the element's own count and enlargement, with no chain below it.
    Repeated repeated{found->elements, found->enlarges, 0};
    for (const int inside : found->uses) {
      const std::optional<Repeated> further = repeatedBy(uses[inside].id, chain + 1);
      if (!further)
        return std::nullopt;
      repeated.elements += further->elements;
      repeated.enlarges = std::max(repeated.enlarges, uses[inside].enlarges * further->enlarges);
      // The chain below this element is one longer than the longest below any <use> inside it.
      repeated.chain = std::max(repeated.chain, further->chain + 1);
      if (repeated.elements > MaxDrawingElements) {
        refuse(QStringLiteral("plus de %1 éléments").arg(MaxDrawingElements));
        return std::nullopt;
      }
    }
    // The id leaves the chain once done, so a second <use> of it elsewhere is not taken for a
    // loop.
    following.remove(id);
    repeats.insert(id, repeated);
    return repeated;
  }

  // The root's view box, or its width and height; sets the reach of its
  // numbers.
  bool viewBoxOf(const QXmlStreamAttributes &attributes) {
    double width = 0, height = 0;
    if (attributes.hasAttribute(QLatin1String("viewBox"))) {
      QString box = attributes.value(QLatin1String("viewBox")).toString();
      // Commas count as spaces; each of the four numbers must be finite and within
      // MaxDrawingNumber.
      box.replace(QLatin1Char(','), QLatin1Char(' '));
      const QStringList parts = box.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      QList<double> v;
      for (const QString &part : parts) {
        bool ok = false;
        v.append(part.toDouble(&ok));
        if (!ok || !std::isfinite(v.last()) || std::abs(v.last()) > MaxDrawingNumber)
          return refuse(QStringLiteral("boîte de vue hors limites"));
      }
      if (v.size() != 4)
        return refuse(QStringLiteral("boîte de vue illisible"));
      // Only the third and fourth numbers, the width and height, set the reach; the origin only
      // has to be in range.
      width = v[2];
      height = v[3];
    } else {
      // A missing or unreadable width or height counts as 0.
      width = length(attributes.value(QLatin1String("width"))).value_or(0);
      height = length(attributes.value(QLatin1String("height"))).value_or(0);
    }
    if (!(width >= MinViewBoxSide && height >= MinViewBoxSide && width <= MaxDrawingNumber &&
          height <= MaxDrawingNumber))
      return refuse(QStringLiteral("boîte de vue hors limites"));
    // The reach grows with the smaller side, DrawingReach times it, and never passes
    // MaxDrawingNumber.
    reach = std::min(MaxDrawingNumber, DrawingReach * std::min(width, height));
    return true;
  }

  bool attributesWithin(QStringView name, const QXmlStreamAttributes &attributes, Open &element) {
    for (const QXmlStreamAttribute &attribute : attributes) {
      const QStringView key = attribute.qualifiedName();
      const QStringView value = attribute.value();
      if (key == QLatin1String("id")) {
        element.id = value.toString();
        continue;
      }
      if (isReference(key)) {
        if (!referenceWithin(name, value, element))
          return false;
        continue;
      }
      // Names of classes and fonts, namespace declarations, and the root's view box (already
      // checked by viewBoxOf) are not scanned for numbers.
      if (key == QLatin1String("class") || key == QLatin1String("font-family") ||
          key.startsWith(QLatin1String("xmlns")) || key == QLatin1String("viewBox"))
        continue;
      if (key == QLatin1String("style") && value.contains(QLatin1String("transform")))
        return refuse(QStringLiteral("une transformation ou une importation dans un style"));
      // Any other value is scanned, path data included: the first number beyond the reach refuses
      // the drawing.
      if (const std::optional<QString> number = numberBeyond(value, reach))
        return refuse(QStringLiteral("nombre hors limites %1").arg(quoted(*number)));
      if (key == QLatin1String("transform") || key == QLatin1String("gradientTransform") ||
          key == QLatin1String("patternTransform")) {
        const std::optional<QTransform> own = transformOf(value);
        if (!own)
          return refuse(QStringLiteral("transformation illisible %1").arg(quoted(value)));
        // The element's own transform comes first and its parent's whole transform after it; both
        // its scale and its shift must stay within bounds.
        const QTransform whole = *own * element.transform;
        if (enlargement(whole) > MaxDrawingScale || std::abs(whole.dx()) > reach ||
            std::abs(whole.dy()) > reach)
          return refuse(QStringLiteral("transformation hors limites"));
        // Only transform carries on to the elements inside; a gradient or pattern transform is
        // checked but passed on to nothing.
        if (key == QLatin1String("transform"))
          element.transform = whole;
      }
    }
    // Taken from the whole transform, so it includes every ancestor's scale.
    element.enlarges = enlargement(element.transform);
    return true;
  }

  // An <image> names a picture file of the drawing's folder; anything else
  // refers to an element of the drawing, or is a link the renderer does not
  // follow.
  bool referenceWithin(QStringView name, QStringView value, Open &element) {
    // Any reference marks the element, an image's too, so a # reference to it from anything but a
    // <use> is refused.
    element.references = true;
    if (name == QLatin1String("image")) {
      const QString file = value.trimmed().toString();
      // Only a bare file name: no separator, no colon (as in a scheme or drive), and no leading
      // dot.
      if (file.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
          file.contains(QLatin1Char(':')) || file.startsWith(QLatin1Char('.')))
        return refuse(
            QStringLiteral("image %1 hors du dossier de l'application").arg(quoted(value)));
      const QFileInfo info(QDir(folder).filePath(file));
      const QString where = QFileInfo(folder).canonicalFilePath();
      // The name must resolve to a regular file whose real folder is the drawing's real folder, so
      // a link leading out of it is refused.
      if (!info.isFile() || where.isEmpty() || info.canonicalPath() != where)
        return refuse(
            QStringLiteral("image %1 absente du dossier de l'application").arg(quoted(value)));
      static const QList<QByteArray> pictures = {"gif", "bmp", "jpeg", "png"};
      // QImageReader tells the format from the file's contents, not from its extension.
      if (!pictures.contains(QImageReader::imageFormat(info.filePath())))
        return refuse(QStringLiteral("image %1 qui n'est pas une image GIF, BMP, JPEG ni PNG")
                          .arg(quoted(value)));
      // Kept in document order; withImagesAbsolute puts them back by position.
      images.append(info.canonicalFilePath());
      return true;
    }
    if (value.startsWith(QLatin1Char('#'))) {
      if (name == QLatin1String("use"))
        uses.append(Use{value.mid(1).toString(), -1});
      else
        references.append(value.mid(1).toString());
      return true;
    }
    if (name == QLatin1String("a"))
      return true; // a link, never followed
    // Any other target, such as another file or an address, is refused, except on a link.
    return refuse(QStringLiteral("renvoi %1 hors du dessin").arg(quoted(value)));
  }

  // The drawing again with each <image> naming its file by its absolute
  // path, in the order they were checked.
  std::optional<QByteArray> withImagesAbsolute() {
    // Reads the drawing a second time; the same bytes give the same images in the same order as
    // the check.
    QByteArray out;
    QXmlStreamWriter writer(&out);
    QXmlStreamReader xml(svg);
    xml.setNamespaceProcessing(false);
    qsizetype image = 0;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("image")) {
        // Only the start tag of an <image> is written again; its end tag and all other tokens are
        // copied as they are.
        writer.writeStartElement(xml.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : xml.attributes())
          writer.writeAttribute(attribute.qualifiedName().toString(),
                                isReference(attribute.qualifiedName()) && image < images.size()
                                    ? images[image]
                                    : attribute.value().toString());
        ++image;
      } else {
        writer.writeCurrentToken(xml);
      }
    }
    if (xml.hasError())
      return std::nullopt;
    return out;
  }

  const QByteArray &svg;
  const QString folder;
  QString why;
  // Stays at the largest bound until the root's view box sets it.
  double reach = MaxDrawingNumber;
  QString style;
  QHash<QString, Named> named;
  QList<Use> uses;
  QHash<QString, Repeated> repeats;
  QSet<QString> following;
  QList<QString> references;
  QList<QString> images;
};

// Null until setDrawingComplaint sets it; while null, complaints go nowhere.
DrawingComplaint complaint = nullptr;

} // namespace

std::optional<QByteArray> checkDrawing(const QByteArray &svg, const QString &folder,
                                       QString *reason) {
  // The size is checked before any parsing.
  if (svg.size() > MaxDrawingBytes) {
    if (reason)
      *reason = QStringLiteral("fichier de plus de 1 Mio");
    return std::nullopt;
  }
  // The Checker is a temporary that lives only until run returns, while svg still exists.
  return Checker(svg, folder).run(reason);
}

std::optional<QByteArray> readDrawingFile(const QString &drawing, QString *reason) {
  QFile file(drawing);
  if (!file.open(QIODevice::ReadOnly)) {
    if (reason)
      *reason = QStringLiteral("fichier illisible");
    return std::nullopt;
  }
  // One byte more than the bound tells a file beyond it, whatever its size.
  return file.read(MaxDrawingBytes + 1);
}

std::optional<QByteArray> readDrawing(const QString &drawing, QString *reason) {
  const std::optional<QByteArray> svg = readDrawingFile(drawing, reason);
  if (!svg)
    return std::nullopt;
  // Images are looked for in the folder that holds the drawing.
  return checkDrawing(*svg, QFileInfo(drawing).absolutePath(), reason);
}

void setDrawingComplaint(DrawingComplaint c) { complaint = c; }

// Hands the drawing and the reason of refusal to the function set by setDrawingComplaint, and does
// nothing while none is set.
void complainAboutDrawing(const QString &drawing, const QString &reason) {
  if (complaint)
    complaint(drawing, reason);
}

} // namespace abrevel
