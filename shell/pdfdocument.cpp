// qpdf's own pointer type is not used here: its transition warning is off.
#define POINTERHOLDER_TRANSITION 4

#include "shell/pdfdocument.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace abrevel {

namespace {

// QString::toStdString gives UTF-8, which newUnicodeString turns into a PDF text string.
QPDFObjectHandle text(const QString &s) {
  return QPDFObjectHandle::newUnicodeString(s.toStdString());
}

// The outline: one top-level entry per title, each opening its page.
void addOutline(QPDF &pdf, const QStringList &titles) {
  // Only the first count pages get a bookmark: extra titles are ignored and extra pages are left
  // without one.
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
  const size_t count = std::min(pages.size(), static_cast<size_t>(titles.size()));
  // With no titles or no pages, the catalogue is left without an outline or a page mode.
  if (count == 0)
    return;
  QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
  std::vector<QPDFObjectHandle> entries;
  for (size_t i = 0; i < count; ++i) {
    // Each entry is indirect so that its siblings and the outline root can refer to it by
    // reference.
    QPDFObjectHandle entry = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    entry.replaceKey("/Title", text(titles[static_cast<qsizetype>(i)]));
    entry.replaceKey("/Parent", outlines);
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(pages[i].getObjectHandle());
    // The destination is the page shown whole in the window, given as an array of the page object
    // and /Fit.
    destination.appendItem(QPDFObjectHandle::newName("/Fit"));
    entry.replaceKey("/Dest", destination);
    // Entries form a doubly linked list: each new entry points back to the previous one, which
    // then points forward to it.
    if (!entries.empty()) {
      entry.replaceKey("/Prev", entries.back());
      entries.back().replaceKey("/Next", entry);
    }
    entries.push_back(entry);
  }
  outlines.replaceKey("/First", entries.front());
  outlines.replaceKey("/Last", entries.back());
  // A positive count marks the top level as open, so all the bookmarks show at once.
  outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(count)));
  QPDFObjectHandle root = pdf.getRoot();
  root.replaceKey("/Outlines", outlines);
  // Asks viewers to open the bookmarks panel with the document.
  root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

} // namespace

std::optional<QByteArray> finishedPdfDocument(const QByteArray &written,
                                              const PdfDocumentInfo &document, QString *error) {
  try {
    QPDF pdf;
    // A damaged document is refused below; qpdf's warnings on the way, in
    // English, are not for the user.
    pdf.setSuppressWarnings(true);
    // Parsing a document that is not valid PDF throws; the catch below turns that into a French
    // reason and no result.
    pdf.processMemoryFile("document", written.constData(), static_cast<size_t>(written.size()));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Lang", text(document.language));
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // A document without an information dictionary gets a new indirect one, linked from the
    // trailer.
    if (!info.isDictionary()) {
      info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Title", text(document.title));
    info.replaceKey("/Author", text(document.author));
    // Viewers show the title rather than the file name.
    QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
    if (!preferences.isDictionary()) {
      preferences = QPDFObjectHandle::newDictionary();
      root.replaceKey("/ViewerPreferences", preferences);
    }
    preferences.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
    addOutline(pdf, document.outline);

    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Generates object streams, so the objects are compressed together in the rewritten file.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    // The writer's buffer is copied into the QByteArray that is returned.
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()),
                      static_cast<qsizetype>(out->getSize()));
  } catch (const std::exception &) {
    if (error)
      *error = QStringLiteral("le document PDF écrit par Qt est illisible");
    return std::nullopt;
  }
}

} // namespace abrevel
