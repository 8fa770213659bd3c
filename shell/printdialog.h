// The print button's dialog: the system's printer dialog, then the chapter
// printed on the printer the user chose.
#pragma once

#include "toolkit/page.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace abrevel {

// The system's printer dialog; true when the user confirms a printer.
bool showPrintDialog(QPrinter &printer, QWidget *parent);

// Tells the user, in a message box, that the print failed and why.
void showPrintFailure(QWidget *parent, const QString &message);

// The print button: the printer dialog with portrait preselected, then the
// chapter on one page. Cancelling the dialog abandons the print: no
// document is started and the page state is untouched. A PDF file is
// written all or nothing (printPdfFile); a print that fails is told to the
// user (tell), and a file that could not be written is left as it was.
void Image3_Click(QWidget *parent, Page &page,
                  const std::function<bool(QPrinter &, QWidget *)> &askPrinter = showPrintDialog,
                  const std::function<void(QWidget *, const QString &)> &tell = showPrintFailure);

} // namespace abrevel
