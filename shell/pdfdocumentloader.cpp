// finishedPdfDocument as the program offers it: the work is done by the PDF
// document module (shell/pdfmodule.cpp), loaded on the first call.
#include "shell/pdfdocument.h"
#include "toolkit/modules.h"

namespace abrevel {

std::optional<QByteArray> finishedPdfDocument(const QByteArray &pdf,
                                              const PdfDocumentInfo &document, QString *error) {
  using Entry = bool (*)(const QByteArray *, const PdfDocumentInfo *, QByteArray *, QString *);
  const auto finish = reinterpret_cast<Entry>(
      moduleEntry(PdfModuleFile, PdfModuleEntry,
                  QStringLiteral("le fichier PDF ne peut pas recevoir son auteur, sa langue ni "
                                 "ses signets")));
  if (!finish) {
    if (error)
      *error = QStringLiteral("le module des documents PDF (%1) manque")
                   .arg(QLatin1String(PdfModuleFile));
    return std::nullopt;
  }
  QByteArray finished;
  if (!finish(&pdf, &document, &finished, error))
    return std::nullopt;
  return finished;
}

} // namespace abrevel
