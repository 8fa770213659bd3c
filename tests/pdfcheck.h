// What the tests read in a PDF file through qpdf.
#pragma once

#include <QString>
#include <QStringList>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace abrevel::pdfcheck {

// What makes a PDF page transparent, wherever it is in the file: a fill or
// stroke opacity below 1 (/ca, /CA), a soft mask (on an image or in a
// graphics state), a blend mode other than Normal, a transparency group.
// A printer's filter chain turns a page holding any of these into one
// picture.
inline QStringList transparencyIn(const QString &pdfFile) {
  QStringList found;
  QPDF pdf;
  pdf.processFile(pdfFile.toLocal8Bit().constData());
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    const QString where = QString::fromStdString(object.getObjGen().unparse(' '));
    QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
    if (!dictionary.isDictionary())
      continue;
    for (const char *key : {"/ca", "/CA"}) {
      QPDFObjectHandle value = dictionary.getKey(key);
      if (value.isNumber() && value.getNumericValue() < 1)
        found << QStringLiteral("%1 %2 %3").arg(where, key).arg(value.getNumericValue());
    }
    QPDFObjectHandle mask = dictionary.getKey("/SMask");
    if (!mask.isNull() && !(mask.isName() && mask.getName() == "/None"))
      found << where + " /SMask";
    QPDFObjectHandle blend = dictionary.getKey("/BM");
    if (blend.isName() && blend.getName() != "/Normal" && blend.getName() != "/Compatible")
      found << where + " /BM " + QString::fromStdString(blend.getName());
    QPDFObjectHandle group = dictionary.getKey("/Group");
    if (group.isDictionary() && group.getKey("/S").isName() &&
        group.getKey("/S").getName() == "/Transparency")
      found << where + " transparency group";
  }
  return found;
}

} // namespace abrevel::pdfcheck
