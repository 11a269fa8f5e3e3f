#pragma once
// The driver of the bill editor tests, for editors of every kind: the
// editor (of class Editor) runs the script; a picker (TfrmSelect…, the
// category tree) takes the next answer (codes separated by ","; empty:
// cancel; "<Enter>" presses Enter in it, as the keyboard does); other
// dialogs (printing screens) are noted and closed at once.
#include "pickerdriver.h"

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <functional>

template <class Editor>
struct BillDriver {
    QStringList answers;
    std::function<void(Editor *)> script;
    int pickers = 0;
    // Class names of the other dialogs opened, closed at once.
    QStringList others;

    int operator()(QDialog *d)
    {
        if (auto *ed = qobject_cast<Editor *>(d)) {
            if (script)
                script(ed);
            return QDialog::Accepted;
        }
        const QString cls = QString::fromLatin1(d->metaObject()->className());
        if (!cls.startsWith(QLatin1String("TfrmSelect")) && cls != QLatin1String("TfrmGroup")) {
            others << cls;
            return QDialog::Rejected;
        }
        ++pickers;
        const QString a = answers.isEmpty() ? QString() : answers.takeFirst();
        if (a == QLatin1String("<Enter>")) {
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            return d->result();
        }
        return answerPicker(d, a).value_or(int(QDialog::Rejected));
    }
};
