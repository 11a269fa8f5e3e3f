#pragma once
// The printer box of the printing screens ("选择打印机"): shows the stored
// printer (or "请选择打印机"), is refilled with the installed printers when
// it drops down, and remembers every non-blank choice in SysSet.ini,
// section SysSet, key Printer.
#include "foundation/scopedoverride.h"

#include <QComboBox>
#include <functional>

inline const QString NoPrinterText = QStringLiteral("请选择打印机");

// Lists the installed printers; sets *error when listing fails.
using PrinterLister = std::function<QStringList(QString *error)>;
QStringList ListPrinters(QString *error);

// Puts another printer list in place for as long as it lives (a test
// machine has no printers); the previous one comes back when it ends.
class PrinterListerScope : ScopedOverride<PrinterLister> {
public:
    explicit PrinterListerScope(PrinterLister lister);
};

class TPrinterBox : public QComboBox {
    Q_OBJECT
public:
    TPrinterBox(const QString &sysSetPath, QWidget *parent = nullptr);

    QString text() const { return currentText(); }
    // Refills the list with the installed printers. With keepText the
    // current text stays shown even when it names no installed printer;
    // otherwise the box is blank unless the text is one of them. Returns
    // false (after "获取打印机失败：…") when the printers cannot be listed.
    bool refill(bool keepText);
    // The printers found by the last refill.
    const QStringList &printers() const { return m_printers; }
    void showPopup() override;

private:
    void remember(const QString &text);

    QString m_sysSetPath;
    QStringList m_printers;
};
