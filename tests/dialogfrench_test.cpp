// The printer dialog entirely in French: the words the platform's French
// catalogue leaves in English come from the viewer's own translator.
#include "shell/dialogfrench.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace abrevel;

namespace {

struct Words {
  const char *context;
  const char *english;
  const char *french;
};

constexpr Words Missing[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure côté long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure côté court"},
    {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
    {"QPrintPropertiesWidget", "Advanced", "Avancé"},
};

// Every text a window and its children show: titles, buttons, group
// boxes, tabs and labels.
QSet<QString> textsOf(QWidget *window) {
  QSet<QString> texts{window->windowTitle()};
  for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
    texts << button->text();
  for (QGroupBox *box : window->findChildren<QGroupBox *>())
    texts << box->title();
  for (QLabel *label : window->findChildren<QLabel *>())
    texts << label->text();
  for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
    for (int i = 0; i < tabs->count(); ++i)
      texts << tabs->tabText(i);
  return texts;
}

} // namespace

// The translator answers for those words in their classes only, and leaves
// every other word (and the same word elsewhere) to the platform.
TEST(PrinterDialogFrench, GivesTheMissingWordsInTheirClassesOnly) {
  const PrinterDialogFrench french;
  for (const Words &words : Missing) {
    SCOPED_TRACE(words.english);
    EXPECT_EQ(french.translate(words.context, words.english), QString::fromUtf8(words.french));
    EXPECT_EQ(french.translate("QPrintDialog", words.english), QString());
    EXPECT_EQ(french.translate(words.context, words.english, "other meaning"), QString());
  }
  EXPECT_EQ(french.translate("QPrintSettingsOutput", "Copies"), QString());
  EXPECT_EQ(french.translate(nullptr, "Off"), QString());
}

// The real dialog, with the platform's French catalogue and ours installed
// as the viewer installs them: its options and the printer's properties
// show the French words and none of the English ones.
TEST(PrinterDialogFrench, TheDialogAndThePrintersPropertiesSpeakFrench) {
  QTranslator platform;
  if (!platform.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    GTEST_SKIP() << "the platform's French catalogue is not installed";
  PrinterDialogFrench french;
  QCoreApplication::installTranslator(&platform);
  QCoreApplication::installTranslator(&french);

  QPrinter printer;
  QSet<QString> texts;
  {
    QPrintDialog dialog(&printer);
    texts = textsOf(&dialog);
    // The printer's properties open as a dialog of their own.
    QPushButton *properties = dialog.findChild<QPushButton *>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    if (properties->isEnabled()) {
      bool seen = false;
      QTimer::singleShot(0, [&] {
        if (QWidget *shown = QApplication::activeModalWidget()) {
          texts += textsOf(shown);
          seen = true;
          shown->close();
        }
      });
      properties->click();
      EXPECT_TRUE(seen);
    }
  }
  QCoreApplication::removeTranslator(&french);
  QCoreApplication::removeTranslator(&platform);

  EXPECT_TRUE(texts.contains(QStringLiteral("Impression recto verso")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Reliure côté long")));
  for (const Words &words : Missing) {
    SCOPED_TRACE(words.english);
    EXPECT_FALSE(texts.contains(QString::fromUtf8(words.english)));
  }
}
