// What makes a PDF file read as a document: its title, author and language
// in its catalogue and information dictionary, and its outline (bookmarks).
// Qt's PDF writer sets only the title; the rest is added with qpdf to the
// document written in memory, before the file is written whole
// (shell/wholefile.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace abrevel {

struct PdfDocumentInfo {
  QString title;
  QString author;
  QString language;    // a language tag, "fr-FR"
  QStringList outline; // one bookmark per page, in page order; none when empty
};

// The PDF document rewritten in memory with the document's title, author
// and language, and its outline when it has one (shown when the file is
// opened); nothing, with a reason in French in *error, when it cannot be
// read. qpdf's own warnings are not shown.
std::optional<QByteArray> finishedPdfDocument(const QByteArray &pdf,
                                              const PdfDocumentInfo &document, QString *error);

} // namespace abrevel
