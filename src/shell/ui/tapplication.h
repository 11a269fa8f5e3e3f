#pragma once
// The desktop program's application object. Every event passes through its
// notify(): a failure that no screen caught (a database error, above all a
// dropped server connection) is shown as an error and the program goes on,
// instead of ending and losing what the user typed.
#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // The text shown for a failure that reached the event loop.
    static QString FailureText(const std::exception *e);
};
