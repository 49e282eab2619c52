// Keeps one window titled "Keeper" shown while other windows are created and destroyed without
// pause, so that a walk of the window tree keeps meeting windows that vanish under it.
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <array>
#include <memory>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QWindow keeper;
    keeper.setTitle(QStringLiteral("Keeper"));
    keeper.resize(100, 100);
    keeper.show();
    QTimer churn;
    QObject::connect(&churn, &QTimer::timeout, [] {
        std::array<std::unique_ptr<QWindow>, 20> passing;
        for (auto& window : passing) {
            window = std::make_unique<QWindow>();
            window->resize(10, 10);
            window->show();
        }
        QGuiApplication::sync();
    });
    churn.start(0);
    return QGuiApplication::exec();
}
