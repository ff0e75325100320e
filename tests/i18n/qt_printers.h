#pragma once
// Qt texts and addresses in GoogleTest's failure messages as text, not as bytes.

#include <QString>
#include <QUrl>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl& url, std::ostream* os) { *os << url.toString().toStdString(); }
