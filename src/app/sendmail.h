#pragma once
#include <QString>

// Hands a file to the desktop's mail program as an attachment. Does nothing
// when no mail helper is installed; the result is not reported.
void SendDocumentByMail(const QString &path);
