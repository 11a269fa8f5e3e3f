#pragma once
// Editor of a record named by a code the user may change afterwards
// (partners, employees): the code box with btn1 "..." beside it, the name
// box edtName, the automatic code of a new record, the modes add / edit /
// view over a record loaded by the concrete editor, and ChangeCode.
#include "tfrmbasebaseinfoinput.h"

#include "foundation/prompter.h"
#include "foundation/tdm.h"

#include <optional>

class QLineEdit;
class QPushButton;

class TfrmBaseCodeInput : public TfrmBaseBaseInfoInput {
    Q_OBJECT
public:
    // codeCaption labels edtCode, changeHint is btn1's tool tip, nameCaption
    // labels edtName (placed beside the code).
    TfrmBaseCodeInput(Tdm &dm, const QString &codeCaption, const QString &changeHint, const QString &nameCaption,
                      QWidget *parent = nullptr);

    void AddRecord() override;
    void EditRecord(const QString &ACode) override;
    void ViewRecord(const QString &ACode) override;
    void PrepareNextRecord() override;

    // btn1: asks for a new code, moves the record to it and closes.
    void ChangeCode();

    QPushButton *btn1;
    QLineEdit *edtName;

protected:
    // Whether new records get an automatic code, and the next such code.
    virtual bool autoCode() const = 0;
    virtual QString nextAutoCode() const = 0;
    // Fills the boxes from the record of code; false when there is none.
    virtual bool fill(const QString &code) = 0;
    // Boxes a new record starts with, beyond those the base clears.
    virtual void resetNewRecord() {}
    // ChangeCode's steps: does a record use the code, may the change go
    // ahead, move the record (and what names it), the closing message.
    virtual bool codeExists(const QString &code) const = 0;
    virtual bool confirmCodeChange() { return true; }
    virtual void changeCode(const QString &oldCode, const QString &newCode) = 0;
    virtual QString codeChangedMessage() const = 0;

    // The record to show: none while the list is closed or empty, or when
    // load fails (after the error) or finds nothing.
    template <class Record, class Load>
    std::optional<Record> loadRecord(Load load)
    {
        if (dataSet() && !listHasRecords())
            return std::nullopt;
        try {
            return load();
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
            return std::nullopt;
        }
    }

private:
    bool listHasRecords() const;
    void showAutoCode();
};
