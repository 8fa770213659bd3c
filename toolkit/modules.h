// Parts of the program kept in modules beside it and loaded when first
// used, so that a run that never uses them does not pay for the libraries
// they bring: qpdf (and through it gnutls, nettle, p11-kit, ...), which
// gives a PDF file its author, language and outline.
#pragma once

#include <QFunctionPointer>
#include <QString>

namespace abrevel {

// The module's file and its entry.
inline constexpr char PdfModuleFile[] = "libabrevel_pdf.so";
inline constexpr char PdfModuleEntry[] = "abrevel_finish_pdf_document";

// The folder modules are loaded from: the running program's own folder,
// unless set (the tests and benchmarks, built elsewhere, set the
// application folder of the build).
QString moduleFolder();
void setModuleFolder(const QString &folder);

// The entry of a module, loaded on the first call and kept loaded; null
// when the module is missing or does not fit this program. The first
// failure for a module puts one line on standard error, in French, saying
// which module and what goes without it (consequence).
QFunctionPointer moduleEntry(const char *file, const char *entry, const QString &consequence);

} // namespace abrevel
