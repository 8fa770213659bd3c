#include "shell/printdialog.h"

#include "shell/printing.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace abrevel {

void Image3_Click(QWidget *parent, Page &page,
                  const std::function<bool(QPrinter &, QWidget *)> &askPrinter,
                  const std::function<void(QWidget *, const QString &)> &tell) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Portrait);
  // The job bears the chapter's title in the print queue, and so does a PDF
  // file printed through the dialog.
  const PdfDocumentInfo document = chapterDocument(page.chapter);
  printer.setDocName(document.title);
  printer.setCreator(QStringLiteral("Abrevel"));
  if (!askPrinter(printer, parent))
    return; // cancelled: nothing is printed, nothing has changed
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    // A PDF file: the same page, on the page and at the resolution chosen,
    // written whole.
    const QString file = printer.outputFileName();
    QString error;
    const auto setUp = [&](QPdfWriter &pdf) {
      pdf.setCreator(printer.creator());
      pdf.setTitle(document.title);
      pdf.setResolution(printer.resolution());
      pdf.setPageLayout(printer.pageLayout());
    };
    const auto paint = [&](QPdfWriter &pdf) { return PrintChapter(page, pdf); };
    if (!printPdfFile(file, document, setUp, paint, &error))
      tell(parent, QStringLiteral("Le fichier « %1 » n'a pas pu être écrit : %2.\n"
                                  "Le chapitre n'est pas imprimé.")
                       .arg(QFileInfo(file).fileName(), error));
    return;
  }
  if (!PrintChapter(page, printer))
    tell(parent, QStringLiteral("L'imprimante n'a pas pu commencer l'impression.\n"
                                "Le chapitre n'est pas imprimé."));
}

void showPrintFailure(QWidget *parent, const QString &message) {
  QMessageBox::warning(parent, QStringLiteral("Imprimer l'abrevel"), message);
}

bool showPrintDialog(QPrinter &printer, QWidget *parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Imprimer l'abrevel"));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace abrevel
