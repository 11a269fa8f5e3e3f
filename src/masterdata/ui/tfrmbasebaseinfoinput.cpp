/*
 * Implements the shared editor flow for master-data records: the mode setters fix FOpt and the
 * caption, and Save runs CheckRecord, then InsertRecord or UpdateRecord by mode. Save turns each
 * exception into a message, so the dialog stays open with its inputs. An add-save keeps the dialog
 * open for the next record through PrepareNextRecord; an edit-save closes it with accept.
 * MasterRecordEvents is one process-wide signal source shared by editors and list pages.
 */
#include "tfrmbasebaseinfoinput.h"

#include "foundation/griddataset.h"
#include "foundation/prompter.h"
#include "foundation/tdm.h"
#include "foundation/ui/formhelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// The function-local static is created on the first call, and every caller gets that same object,
// so senders and listeners meet on it.
MasterRecordEvents &MasterRecordEvents::instance()
{
    static MasterRecordEvents events;
    return events;
}

TfrmBaseBaseInfoInput::TfrmBaseBaseInfoInput(Tdm &dm, QWidget *parent) : TfrmBaseInput(dm, parent)
{
    connect(btnSave, &QPushButton::clicked, this, &TfrmBaseBaseInfoInput::Save);
    // A DbError thrown by an override of PrepareNextRecord, such as one filling an automatic code,
    // is shown here instead of leaving the slot.
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        try {
            PrepareNextRecord();
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
        }
    });
}

TfrmBaseBaseInfoInput::~TfrmBaseBaseInfoInput() = default;

void TfrmBaseBaseInfoInput::setDataSet(TGridDataSet *dataSet, int row)
{
    m_dataSet = dataSet;
    m_row = row;
}

void TfrmBaseBaseInfoInput::AddRecord()
{
    FOpt = otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearEditors(this);
}

void TfrmBaseBaseInfoInput::EditRecord(const QString &ACode)
{
    Q_UNUSED(ACode);
    FOpt = otEdit;
    edtCode->setEnabled(false);
    btnAdd->setEnabled(false);
    setWindowTitle(QStringLiteral("修改记录"));
}

void TfrmBaseBaseInfoInput::ViewRecord(const QString &ACode)
{
    Q_UNUSED(ACode);
    SetViewOnly(this);
    FOpt = otView;
    setWindowTitle(QStringLiteral("查看记录"));
}

void TfrmBaseBaseInfoInput::PrepareNextRecord()
{
    FOpt = otAdd;
    setWindowTitle(QStringLiteral("新增记录"));
    ClearEditors(this);
    if (edtCode->isVisible() && edtCode->isEnabled())
        edtCode->setFocus();
    btnSave->setEnabled(true);
    btnAdd->setEnabled(false);
}

void TfrmBaseBaseInfoInput::showEvent(QShowEvent *event)
{
    // Runs on every show, before the base handler, so tab order follows the layout as it stands
    // then, including boxes an override hid or added after construction.
    OrderFocusByLayout({formLayout(), buttonRow()});
    TfrmBaseInput::showEvent(event);
}

void TfrmBaseBaseInfoInput::ShowStoreFailure(const QString &text)
{
    ShowWarning(QStringLiteral("提示：") + text, CaptionWarning);
}

void TfrmBaseBaseInfoInput::Save()
{
    // The checks read the database (duplicate codes): a failure there, such as
    // a dropped server connection, is shown and the inputs stay.
    bool checked = false;
    try {
        checked = CheckRecord();
    } catch (const std::exception &e) {
        // CheckRecord may throw any std::exception. A DbError supplies its own message and
        // anything else its what() text; the prefix follows the mode.
        const auto *db = dynamic_cast<const DbError *>(&e);
        const QString text = db ? db->message() : QString::fromUtf8(e.what());
        ShowError((FOpt == otEdit ? QStringLiteral("修改失败，错误信息：") : QStringLiteral("保存失败，错误信息："))
                      + text,
                  CaptionError);
        return;
    }
    if (!checked)
        return;
    switch (FOpt) {
    case otAdd: {
        bool stored = false;
        try {
            stored = InsertRecord();
        } catch (const DbError &e) {
            ShowError(QStringLiteral("保存失败，错误信息：") + e.message(), CaptionError);
            return;
        } catch (const std::exception &e) {
            ShowError(QStringLiteral("保存失败，错误信息：") + QString::fromUtf8(e.what()), CaptionError);
            return;
        }
        if (!stored)
            return;
        // Only an editor without a list data set emits recordAdded, carrying its own class name,
        // which refreshOnRecordsAddedBy in list pages compares against.
        if (!m_dataSet)
            emit MasterRecordEvents::instance().recordAdded(QString::fromLatin1(metaObject()->className()));
        ShowTip(QStringLiteral("保存成功，可继续录入下笔记录。"), CaptionTip);
        // The record is already stored, so a failure while preparing the next one is shown without
        // a save-failure prefix.
        try {
            PrepareNextRecord();
        } catch (const DbError &e) {
            ShowError(e.message(), CaptionError);
        }
        break;
    }
    case otEdit: {
        bool stored = false;
        try {
            stored = UpdateRecord();
        } catch (const DbError &e) {
            ShowError(QStringLiteral("修改失败，错误信息：") + e.message(), CaptionError);
            return;
        } catch (const std::exception &e) {
            ShowError(QStringLiteral("修改失败，错误信息：") + QString::fromUtf8(e.what()), CaptionError);
            return;
        }
        if (!stored)
            return;
        ShowTip(QStringLiteral("保存成功，即将关闭该窗口。"), CaptionTip);
        accept();
        break;
    }
    // A view-mode editor stores nothing; Save only reports that it is in neither add nor edit
    // mode.
    case otView: ShowError(QStringLiteral("保存失败，不是新增或修改状态。"), CaptionError); break;
    }
}
