#include "mainwindow.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    QApplication app(argc, argv);
    // Taken from the application once it exists, so that it keeps the
    // platform's family and size; a font built earlier has neither.
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    TerminationSignals terminationSignals;
    MainWindow window;
    window.show();
    return app.exec();
}
