// The few words of the printer dialog that the platform's French catalogue
// leaves in English: the double-sided printing choices of its options, the
// title of the printer's properties and their advanced tab.
//
// Installed after the platform's own translator, it is asked first and
// answers only for those words, so that everything else still comes from
// the platform's catalogue.
#pragma once

#include <QTranslator>

namespace abrevel {

class PrinterDialogFrench : public QTranslator {
public:
  using QTranslator::QTranslator;

  QString translate(const char *context, const char *sourceText,
                    const char *disambiguation = nullptr, int n = -1) const override;
  bool isEmpty() const override { return false; }
};

} // namespace abrevel
