#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Zorozazu Duzer"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
