#pragma once
// Query screen without a left panel (the stock table uses it).
#include "tfrmbasequerymanager.h"

class TfrmBaseQueryNotLeftManager : public TfrmBaseQueryManager {
    Q_OBJECT
public:
    using TfrmBaseQueryManager::TfrmBaseQueryManager;
};
