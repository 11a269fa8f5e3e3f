#pragma once
// Lookup-list dialog: the names of one lookup list (colours, brands,
// specifications, units, receipt/issue types) with add, change and delete;
// a double click chooses a name for the caller.
#include "screens/ui/tfrmbase.h"

#include "masterdata/lookuplists.h"

#include <QDialog>

class QPushButton;
class TDBGridEh;
class TGridDataSet;
class Tdm;

class TfrmGroup : public TfrmBase<QDialog> {
    Q_OBJECT
public:
    explicit TfrmGroup(Tdm &dm, QWidget *parent = nullptr);

    // Sets the kind (FTableType: 1 colours, 2 brands, 3 specifications,
    // 5 units, 6 in/out types), loads it and shows the dialog modally.
    void ShowME(int tableType);

    void AddName();
    void ChangeName();
    void DeleteName();
    // Chooses the name of a row (double click) and closes.
    void ChooseRow(int row);

    int FTableType = 0;
    // The name chosen by a double click (trimmed), empty otherwise.
    QString FClassName;

    TDBGridEh *DBGrid;
    QPushButton *btnAdd, *btnMod, *btnDel, *btnClose;

private:
    void reload(int selectId = 0);
    int currentId() const;

    Tdm &m_dm;
    LookupKind m_kind;
    TGridDataSet *m_ds;
};
