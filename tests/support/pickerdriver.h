#pragma once
// Answers the pickers the way the user does: the rows are chosen in the grid,
// then 选择 (or 取消 for an empty answer). For screen tests that link the
// master-data screens.
#include "foundation/griddataset.h"
#include "foundation/ui/tdbgrideh.h"
#include "masterdata/ui/tfrmgroup.h"
#include "masterdata/ui/tfrmselectcustom.h"
#include "masterdata/ui/tfrmselectemp.h"
#include "masterdata/ui/tfrmselectsp.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <optional>

// The first row whose field reads value (without surrounding blanks), or -1.
inline int rowOf(TGridDataSet *ds, const QString &field, const QString &value)
{
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->text(r, field).trimmed() == value)
            return r;
    return -1;
}

// The dialog's result when d is a picker, answered with answer: product
// codes separated by ",", a partner code, an employee name, a lookup-list
// name; empty: cancel (a lookup list is then closed unchosen). Nothing when
// d is no picker.
inline std::optional<int> answerPicker(QDialog *d, const QString &answer)
{
    if (auto *sp = qobject_cast<TfrmSelectSp *>(d)) {
        if (answer.isEmpty()) {
            sp->Cancel();
            return QDialog::Rejected;
        }
        const QStringList codes = answer.split(QLatin1Char(','));
        sp->gdGrid->setCurrentRow(rowOf(sp->dataSet(), QStringLiteral("SpCode"), codes.first()));
        for (const QString &c : codes)
            sp->gdGrid->selectionModel()->select(
                sp->dataSet()->index(rowOf(sp->dataSet(), QStringLiteral("SpCode"), c), 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sp->Choose();
        return sp->result();
    }
    if (auto *cu = qobject_cast<TfrmSelectCustom *>(d)) {
        if (answer.isEmpty()) {
            cu->Cancel();
            return QDialog::Rejected;
        }
        cu->gdGrid->setCurrentRow(rowOf(cu->dataSet(), QStringLiteral("CusCode"), answer));
        cu->Choose();
        return cu->result();
    }
    if (auto *em = qobject_cast<TfrmSelectEmp *>(d)) {
        if (answer.isEmpty()) {
            em->Cancel();
            return QDialog::Rejected;
        }
        em->gdGrid->setCurrentRow(rowOf(em->dataSet(), QStringLiteral("EmpName"), answer));
        em->Choose();
        return em->result();
    }
    if (auto *g = qobject_cast<TfrmGroup *>(d)) {
        if (!answer.isEmpty())
            g->ChooseRow(rowOf(g->DBGrid->dataSet(), QStringLiteral("名称"), answer));
        return g->result();
    }
    return std::nullopt;
}
