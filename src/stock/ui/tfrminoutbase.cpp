#include "tfrminoutbase.h"

#include "foundation/helpers.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/tbuttonedit.h"
#include "masterdata/ui/pickers.h"
#include "reports/reportqueries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>

QList<ReportColumn> TfrmInOutBase::ColumnsOf(const QStringList &titles, const QStringList &qty, const QStringList &money)
{
    QList<ReportColumn> cols;
    for (const QString &t : titles) {
        ReportColumn c;
        c.field = t;
        c.title = t;
        c.format = qty.contains(t) ? ReportFormat::Quantity : money.contains(t) ? ReportFormat::Money : ReportFormat::Plain;
        cols << c;
    }
    return cols;
}

TfrmInOutBase::TfrmInOutBase(Tdm &dm, ScreenHost *host, const QString &warehouseLabel, QWidget *parent)
    : TfrmBaseQueryLeftManager(dm, host, parent)
{
    // The product picker without a warehouse; the box takes the chosen
    // product's code, name or specification.
    const auto product = [this](const char *field) {
        return [this, field] {
            const QStringList codes = PickProducts(this->dm(), this);
            if (codes.isEmpty())
                return QString();
            return field ? this->dm().GetSpField(codes.first(), QString::fromLatin1(field)) : codes.first();
        };
    };
    cbbSpCode = addPickFilter("chkSpCode", QStringLiteral("货品编码"), "cbbSpCode", product(nullptr), &chkSpCode);
    cbbSpName = addPickFilter("chkSpName", QStringLiteral("货品名称"), "cbbSpName", product("SpName"), &chkSpName);
    cbbSpKg = addPickFilter("chkSpKg", QStringLiteral("规格型号"), "cbbSpKg", product("Spkg"), &chkSpKg);
    cbbCK = addComboFilter("chkCK", warehouseLabel, "cbbCK", {}, &chkCK);
    const QDate today = QDate::currentDate();
    setPeriod(QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth()));
}

void TfrmInOutBase::fillWarehouses()
{
    const QString current = cbbCK->currentText();
    cbbCK->clear();
    try {
        cbbCK->addItems(WarehouseChoices(dm()));
    } catch (const DbError &) {
    }
    const int i = cbbCK->findText(current);
    if (i >= 0)
        cbbCK->setCurrentIndex(i);
}

void TfrmInOutBase::FormShow()
{
    fillWarehouses();
    TfrmBaseQueryLeftManager::FormShow();
}

InOutFilter TfrmInOutBase::Filter() const
{
    InOutFilter f;
    f.from = beginDate();
    f.to = endDate();
    f.code = CheckedText(chkSpCode, cbbSpCode);
    f.name = CheckedText(chkSpName, cbbSpName);
    f.kg = CheckedText(chkSpKg, cbbSpKg);
    const QString ck = CheckedText(chkCK, cbbCK);
    if (!ck.isEmpty()) {
        bool ok = false;
        const int id = TextBefore(ck, QStringLiteral(")")).trimmed().toInt(&ok);
        // A box text without a usable ID finds no warehouse.
        f.warehouse = ok && id >= 0 ? id : 0;
    }
    return f;
}

