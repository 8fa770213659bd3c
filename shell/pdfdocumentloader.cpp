// finishPdfDocument as the program offers it: the work is done by the PDF
// document module (shell/pdfmodule.cpp), loaded on the first call.
#include "shell/pdfdocument.h"
#include "toolkit/modules.h"

namespace abrevel {

bool finishPdfDocument(const QString &pdfFile, const PdfDocumentInfo &document, QString *error) {
  using Entry = bool (*)(const QString *, const PdfDocumentInfo *, QString *);
  const auto finish = reinterpret_cast<Entry>(
      moduleEntry(PdfModuleFile, PdfModuleEntry,
                  QStringLiteral("le fichier PDF ne peut pas recevoir son auteur, sa langue ni "
                                 "ses signets")));
  if (!finish) {
    if (error)
      *error = QStringLiteral("cannot finish %1: no PDF document module").arg(pdfFile);
    return false;
  }
  return finish(&pdfFile, &document, error);
}

} // namespace abrevel
