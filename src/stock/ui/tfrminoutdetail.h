#pragma once
// "货品出入库明细表": every bill line of a period as a signed change of one
// warehouse's stock, with the bill's kind and approval state.
#include "tfrminoutbase.h"

class TfrmInOutDetail : public TfrmInOutBase {
    Q_OBJECT
public:
    TfrmInOutDetail(Tdm &dm, ScreenHost *host, QWidget *parent = nullptr);
    void RefreshRecord() override;
    void PrintRecord() override;
};
