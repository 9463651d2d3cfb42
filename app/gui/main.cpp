// The desktop program: the main window after connecting and logging in.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "Configuracao.h"
#include "MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("VudiROZAZEZAV");
  QApplication::setOrganizationName("VudiROZAZEZAV");
  // Qt's own texts (standard buttons, context menus, file dialogs) in Portuguese.
  QTranslator traducaoQt;
  if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&traducaoQt);
  TAppSettings settings;
  try {
    settings = ConfiguracaoDoPrograma();
  } catch (const EConfiguracao& e) {
    QMessageBox::critical(nullptr, "VudiROZAZEZAV", QString::fromStdString(e.what()));
    return 1;
  }
  MainWindow janela(settings);
  if (!janela.Iniciar()) return 1;
  janela.show();
  return app.exec();
}
