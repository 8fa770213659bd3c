// The PDF document module: finishing a PDF document with qpdf, which brings
// its own libraries (gnutls, nettle, p11-kit, idn2, ...). The program loads
// it only when it finishes a document (toolkit/modules.h), so that drawing a
// screen never loads them.
#include "shell/pdfdocument.h"

extern "C" Q_DECL_EXPORT bool abrevel_finish_pdf_document(const QByteArray *pdf,
                                                          const abrevel::PdfDocumentInfo *document,
                                                          QByteArray *finished, QString *error) {
  std::optional<QByteArray> result = abrevel::finishedPdfDocument(*pdf, *document, error);
  if (!result)
    return false;
  *finished = std::move(*result);
  return true;
}
