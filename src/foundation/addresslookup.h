#pragma once
// The address lookup of the dynamic server address: one form-encoded POST to
// the lookup service, whose reply is the server's IPv4 address or an error word.
#include "settings.h"
#include <QString>

struct AddressLookupResult {
    QString address;      // the reply when it is an address, else "无效IP地址"
    QString errorMessage; // message to show when the reply was no address
    bool ok() const { return errorMessage.isEmpty(); }
};

// Message for a reply that is not an address ("用户名不存在" -> ...).
QString AddressLookupMessage(const QString &reply);
// Asks the service of cfg.WEBURL for the address of cfg.WanUser. Keeps the
// event loop running while it waits. timeoutMs 0 waits without limit.
AddressLookupResult LookupServerAddress(const ServerConfig &cfg, int timeoutMs = 0);
