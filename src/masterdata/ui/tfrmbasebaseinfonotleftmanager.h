#pragma once
// Master-data list without a search bar (warehouses).
#include "tfrmbasebaseinfomanager.h"

class TfrmBaseBaseInfoNotLeftManager : public TfrmBaseBaseInfoManager {
    Q_OBJECT
public:
    using TfrmBaseBaseInfoManager::TfrmBaseBaseInfoManager;
};
