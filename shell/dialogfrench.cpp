#include "shell/dialogfrench.h"

#include <cstring>

namespace abrevel {

namespace {

struct Entry {
  const char *context; // the class of the dialog's part that shows the text
  const char *source;
  const char *french;
};

// The texts as the printing library writes them, each in its class.
constexpr Entry Entries[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure côté long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure côté court"},
    {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
    {"QPrintPropertiesWidget", "Advanced", "Avancé"},
};

} // namespace

QString PrinterDialogFrench::translate(const char *context, const char *sourceText,
                                       const char *disambiguation, int) const {
  if (!context || !sourceText || (disambiguation && *disambiguation))
    return {};
  for (const Entry &entry : Entries)
    if (std::strcmp(context, entry.context) == 0 && std::strcmp(sourceText, entry.source) == 0)
      return QString::fromUtf8(entry.french);
  return {};
}

} // namespace abrevel
