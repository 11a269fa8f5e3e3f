/*
 * A fixed-size modal dialog showing the program title, its version and a short description above a
 * single button that accepts it.
 */
#include "tfrmabout.h"
#include "shell/startup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于") + ProgramTitle);

    auto *title = new QLabel(ProgramTitle, this);
    title->setObjectName(QStringLiteral("lblProgram"));
    QFont f = title->font();
    // The title is bold and half again the label's normal size, so a 10-point font gives 15
    // points.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    title->setFont(f);
    auto *version = new QLabel(QStringLiteral("版本：") + ProgramVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *body = new QLabel(QStringLiteral("库存管理：基础档案、出入库单据、盘点与调拨、库存查询和统计报表。\n"
                                           "禾序软件  www.hexu-soft.com"),
                            this);
    body->setObjectName(QStringLiteral("lblInfo"));
    // The description is drawn in grey to set it apart from the title and version.
    body->setStyleSheet(QStringLiteral("color: #444;"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // As the default button, the OK button accepts the dialog on Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 16);
    lay->setSpacing(10);
    lay->addWidget(title);
    lay->addWidget(version);
    lay->addWidget(body);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    // The size follows the layout but is never narrower than 380, so a hint of 310x180 becomes
    // 380x180 while one 420 wide stays 420; the user cannot resize it.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}
